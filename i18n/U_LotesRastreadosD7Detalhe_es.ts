<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_LotesRastreadosD7Detalhe</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Recebimento</source>
        <translation>Recebimento</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Ordem Compra</translation>
    </message>
    <message>
        <source>Número GTA</source>
        <translation>Número GTA</translation>
    </message>
    <message>
        <source>NF. Produtor</source>
        <translation>NF. Produtor</translation>
    </message>
    <message>
        <source>Valor GTA</source>
        <translation>Valor GTA</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Série</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Data Emissão</source>
        <translation>Data Emissão</translation>
    </message>
    <message>
        <source>Data Validade</source>
        <translation>Data Validade</translation>
    </message>
    <message>
        <source>Seq. Lote</source>
        <translation>Seq. Lote</translation>
    </message>
    <message>
        <source>Cód. Estabelecimento</source>
        <translation>Cód. Estabelecimento</translation>
    </message>
    <message>
        <source>Modelo Vigente a partir de</source>
        <translation>Modelo Vigente a partir de</translation>
    </message>
    <message>
        <source>Lote Desclassificado</source>
        <translation>Lote Desclassificado</translation>
    </message>
    <message>
        <source>Guia de Trânsito Animal</source>
        <translation>Guia de Trânsito Animal</translation>
    </message>
    <message>
        <source>Espécie Animal</source>
        <translation>Espécie Animal</translation>
    </message>
    <message>
        <source>Marca do Rebanho</source>
        <translation>Marca do Rebanho</translation>
    </message>
    <message>
        <source>Destino - Guia de Recolhimento</source>
        <translation>Destino - Guia de Recolhimento</translation>
    </message>
    <message>
        <source>Faixa Etária, Sexo e Quantidade</source>
        <translation>Faixa Etária, Sexo e Quantidade</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Até 12 meses</source>
        <translation>Até 12 meses</translation>
    </message>
    <message>
        <source>13 - 24 meses</source>
        <translation>13 - 24 meses</translation>
    </message>
    <message>
        <source>25 - 36 meses</source>
        <translation>25 - 36 meses</translation>
    </message>
    <message>
        <source>+ 36 meses</source>
        <translation>+ 36 meses</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total de
Animais</source>
        <translation>Total de
Animais</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Procedência</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Proprietário</translation>
    </message>
    <message>
        <source>Propriedade Rural</source>
        <translation>Propriedade Rural</translation>
    </message>
    <message>
        <source>Município</source>
        <translation>Município</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Atestado de Exame</source>
        <translation>Atestado de Exame</translation>
    </message>
    <message>
        <source>Brucelose</source>
        <translation>Brucelose</translation>
    </message>
    <message>
        <source>Tuberculose</source>
        <translation>Tuberculose</translation>
    </message>
    <message>
        <source>AIE</source>
        <translation>AIE</translation>
    </message>
    <message>
        <source>Vacinação</source>
        <translation>Vacinação</translation>
    </message>
    <message>
        <source>Febre Aftosa</source>
        <translation>Febre Aftosa</translation>
    </message>
    <message>
        <source>Peste Suína Clássica</source>
        <translation>Peste Suína Clássica</translation>
    </message>
    <message>
        <source>Doença de Marek</source>
        <translation>Doença de Marek</translation>
    </message>
    <message>
        <source>Até 4 meses</source>
        <translation>Até 4 meses</translation>
    </message>
    <message>
        <source>4 - 12 meses</source>
        <translation>4 - 12 meses</translation>
    </message>
    <message>
        <source>12 - 24 meses</source>
        <translation>12 - 24 meses</translation>
    </message>
    <message>
        <source>24 - 36 meses</source>
        <translation>24 - 36 meses</translation>
    </message>
    <message>
        <source>              D.I.A.            </source>
        <translation>              D.I.A.            </translation>
    </message>
    <message>
        <source>Motivos Desclassificação Lote</source>
        <translation>Motivos Desclassificação Lote</translation>
    </message>
    <message>
        <source>&amp;Desclassificar Lote</source>
        <translation>&amp;Desclassificar Lote</translation>
    </message>
    <message>
        <source>Importar Pré-Sumário</source>
        <translation>Importar Pré-Sumário</translation>
    </message>
    <message>
        <source>Importar Pré Sumário</source>
        <translation>Importar Pré Sumário</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Fechar</translation>
    </message>
    <message>
        <source>Fechar / Reabrir GTA</source>
        <translation>Fechar / Reabrir GTA</translation>
    </message>
    <message>
        <source>Documento de Identificação Animal</source>
        <translation>Documento de Identificação Animal</translation>
    </message>
    <message>
        <source>Desclassificado</source>
        <translation>Desclassificado</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Data Nascimento</source>
        <translation>Data Nascimento</translation>
    </message>
    <message>
        <source>Idade (Meses)</source>
        <translation>Idade (Meses)</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Raça</translation>
    </message>
    <message>
        <source>Curral</source>
        <translation>Curral</translation>
    </message>
    <message>
        <source>Seq. Abate</source>
        <translation>Seq. Abate</translation>
    </message>
    <message>
        <source>Desclassificação</source>
        <translation>Desclassificação</translation>
    </message>
    <message>
        <source>Resultado Desclassificação</source>
        <translation>Resultado Desclassificação</translation>
    </message>
    <message>
        <source>Lotes Rastreados Detalhes</source>
        <translation>Lotes Rastreados Detalhes</translation>
    </message>
    <message>
        <source>JAN/1995</source>
        <translation>JAN/1995</translation>
    </message>
    <message>
        <source>JUL/2006</source>
        <translation>JUL/2006</translation>
    </message>
    <message>
        <source>Bovina</source>
        <translation>Bovina</translation>
    </message>
    <message>
        <source>Suína</source>
        <translation>Suína</translation>
    </message>
    <message>
        <source>Ovina</source>
        <translation>Ovina</translation>
    </message>
    <message>
        <source>Equina</source>
        <translation>Equina</translation>
    </message>
    <message>
        <source>Bubalina</source>
        <translation>Bubalina</translation>
    </message>
    <message>
        <source>Exclui D.I.A.</source>
        <translation>Exclui D.I.A.</translation>
    </message>
    <message>
        <source>Adiciona D.I.A.</source>
        <translation>Adiciona D.I.A.</translation>
    </message>
    <message>
        <source>Transferir D.I.A.</source>
        <translation>Transferir D.I.A.</translation>
    </message>
    <message>
        <source>Altera D.I.A.</source>
        <translation>Altera D.I.A.</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Selecionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Inverter Seleção</translation>
    </message>
    <message>
        <source>&amp;Classificar Lote</source>
        <translation>&amp;Classificar Lote</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reabrir</translation>
    </message>
    <message>
        <source>É necessário selecionar uma nota fiscal válida para esta GTA !</source>
        <translation>É necessário selecionar uma nota fiscal válida para esta GTA !</translation>
    </message>
    <message>
        <source>Estado Inválido ou não cadastrado no Sistema! </source>
        <translation>Estado Inválido ou não cadastrado no Sistema! </translation>
    </message>
    <message>
        <source>Atenção! Raça não Cadastrada!</source>
        <translation>Atenção! Raça não Cadastrada!</translation>
    </message>
    <message>
        <source>O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! </source>
        <translation>O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! </translation>
    </message>
    <message>
        <source>Já existe este Documento de Identificação Animal !</source>
        <translation>Já existe este Documento de Identificação Animal !</translation>
    </message>
    <message>
        <source>A &quot;Idade Meses&quot; informada(</source>
        <translation>A &quot;Idade Meses&quot; informada(</translation>
    </message>
    <message>
        <source>) é diferente da quantidade de meses entre a data de nascimento e hoje(</source>
        <translation>) é diferente da quantidade de meses entre a data de nascimento e hoje(</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>Deseja continuar?</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertência ::.</translation>
    </message>
    <message>
        <source>Deseja Excluir os Registros selecionados?</source>
        <translation>Deseja Excluir os Registros selecionados?</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário selecionar o(s) D.I.A(s), para realizar esta operação.</source>
        <translation>ATENÇÃO! É necessário selecionar o(s) D.I.A(s), para realizar esta operação.</translation>
    </message>
    <message>
        <source>Deseja Fechar a GTA?</source>
        <translation>Deseja Fechar a GTA?</translation>
    </message>
    <message>
        <source>Deseja Reabrir a GTA?</source>
        <translation>Deseja Reabrir a GTA?</translation>
    </message>
</context>
</TS>
