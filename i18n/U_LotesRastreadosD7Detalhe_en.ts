<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>PaginaDia</name>
    <message>
        <source>Exclui D.I.A.</source>
        <translation>Delete D.I.A.</translation>
    </message>
    <message>
        <source>Adiciona D.I.A.</source>
        <translation>Add D.I.A.</translation>
    </message>
    <message>
        <source>Transferir D.I.A.</source>
        <translation>Transfer D.I.A.</translation>
    </message>
    <message>
        <source>Altera D.I.A.</source>
        <translation>Edit D.I.A.</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Documento de Identificação Animal</source>
        <translation>Animal Identification Document</translation>
    </message>
    <message>
        <source>Desclassificado</source>
        <translation>Disqualified</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Data Nascimento</source>
        <translation>Birth Date</translation>
    </message>
    <message>
        <source>Idade (Meses)</source>
        <translation>Age (Months)</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Breed</translation>
    </message>
    <message>
        <source>Curral</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Seq. Abate</source>
        <translation>Kill Seq.</translation>
    </message>
    <message>
        <source>Atenção! Raça não Cadastrada!</source>
        <translation>Attention! Breed not Registered!</translation>
    </message>
    <message>
        <source>O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! </source>
        <translation>The D.I.A. must be 14, 15 or 16 characters long ! </translation>
    </message>
    <message>
        <source>Já existe este Documento de Identificação Animal !</source>
        <translation>This Animal Identification Document already exists !</translation>
    </message>
    <message>
        <source>A &quot;Idade Meses&quot; informada(</source>
        <translation>The &quot;Age Months&quot; entered(</translation>
    </message>
    <message>
        <source>) é diferente da quantidade de meses entre a data de nascimento e hoje(</source>
        <translation>) differs from the number of months between the birth date and today(</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Deseja Excluir os Registros selecionados?</source>
        <translation>Do you want to Delete the selected Records?</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário selecionar o(s) D.I.A(s), para realizar esta operação.</source>
        <translation>ATTENTION! The D.I.A(s) must be selected, to carry out this operation.</translation>
    </message>
    <message>
        <source>Não há D.I.A. selecionados para transferência!</source>
        <translation>There are no D.I.A. selected for transfer!</translation>
    </message>
    <message>
        <source>Atenção, Operação não permitida! D.I.A.(s) ( %1 ) já registrado(s) no Ponto de Controle #1</source>
        <translation>Attention, Operation not allowed! D.I.A.(s) ( %1 ) already registered at Control Point #1</translation>
    </message>
    <message>
        <source>Deseja Inserir os motivos (</source>
        <translation>Insert the reasons (</translation>
    </message>
    <message>
        <source>), para todos registros selecionados?</source>
        <translation>) for all selected records?</translation>
    </message>
    <message>
        <source>O D.I.A. {NUMERO_DIA} foi alterado por outro usuário depois que a lista de D.I.A. foi lida. Nada foi gravado: saia da GTA, abra-a novamente e refaça a alteração.</source>
        <translation>The D.I.A. {NUMERO_DIA} was changed by another user after the D.I.A. list was read. Nothing was saved: leave the GTA, open it again and redo your change.</translation>
    </message>
    <message>
        <source>Esta GTA foi fechada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA e abra-a novamente.</source>
        <translation>This GTA was closed by another user after you opened it. Nothing was saved: leave the GTA and open it again.</translation>
    </message>
</context>
<context>
    <name>TF_LotesRastreadosD7Detalhe</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Recebimento</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Número GTA</source>
        <translation>GTA Number</translation>
    </message>
    <message>
        <source>NF. Produtor</source>
        <translation>Producer Inv.</translation>
    </message>
    <message>
        <source>Valor GTA</source>
        <translation>GTA Value</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Data Emissão</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>Data Validade</source>
        <translation>Expiry Date</translation>
    </message>
    <message>
        <source>Seq. Lote</source>
        <translation>Lot Seq.</translation>
    </message>
    <message>
        <source>Cód. Estabelecimento</source>
        <translation>Establishment Code</translation>
    </message>
    <message>
        <source>Modelo Vigente a partir de</source>
        <translation>Model in Force since</translation>
    </message>
    <message>
        <source>Lote Desclassificado</source>
        <translation>Disqualified Lot</translation>
    </message>
    <message>
        <source>Guia de Trânsito Animal</source>
        <translation>Animal Transit Permit (GTA)</translation>
    </message>
    <message>
        <source>Espécie Animal</source>
        <translation>Animal Species</translation>
    </message>
    <message>
        <source>Marca do Rebanho</source>
        <translation>Herd Brand</translation>
    </message>
    <message>
        <source>Destino - Guia de Recolhimento</source>
        <translation>Destination - Fee Payment Slip</translation>
    </message>
    <message>
        <source>Faixa Etária, Sexo e Quantidade</source>
        <translation>Age Range, Sex and Number</translation>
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
        <translation>Up to 12 months</translation>
    </message>
    <message>
        <source>13 - 24 meses</source>
        <translation>13 - 24 months</translation>
    </message>
    <message>
        <source>25 - 36 meses</source>
        <translation>25 - 36 months</translation>
    </message>
    <message>
        <source>+ 36 meses</source>
        <translation>+ 36 months</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total de
Animais</source>
        <translation>Total
Animals</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>Propriedade Rural</source>
        <translation>Farm</translation>
    </message>
    <message>
        <source>Município</source>
        <translation>Municipality</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Atestado de Exame</source>
        <translation>Examination Certificate</translation>
    </message>
    <message>
        <source>Brucelose</source>
        <translation>Brucellosis</translation>
    </message>
    <message>
        <source>Tuberculose</source>
        <translation>Tuberculosis</translation>
    </message>
    <message>
        <source>AIE</source>
        <translation>EIA</translation>
    </message>
    <message>
        <source>Vacinação</source>
        <translation>Vaccination</translation>
    </message>
    <message>
        <source>Febre Aftosa</source>
        <translation>Foot-and-Mouth Disease</translation>
    </message>
    <message>
        <source>Peste Suína Clássica</source>
        <translation>Classical Swine Fever</translation>
    </message>
    <message>
        <source>Doença de Marek</source>
        <translation>Marek&apos;s Disease</translation>
    </message>
    <message>
        <source>Até 4 meses</source>
        <translation>Up to 4 months</translation>
    </message>
    <message>
        <source>4 - 12 meses</source>
        <translation>4 - 12 months</translation>
    </message>
    <message>
        <source>12 - 24 meses</source>
        <translation>12 - 24 months</translation>
    </message>
    <message>
        <source>24 - 36 meses</source>
        <translation>24 - 36 months</translation>
    </message>
    <message>
        <source>              D.I.A.            </source>
        <translation>              D.I.A.            </translation>
    </message>
    <message>
        <source>Motivos Desclassificação Lote</source>
        <translation>Lot Disqualification Reasons</translation>
    </message>
    <message>
        <source>&amp;Desclassificar Lote</source>
        <translation>&amp;Disqualify Lot</translation>
    </message>
    <message>
        <source>Importar Pré-Sumário</source>
        <translation>Import Pre-Summary</translation>
    </message>
    <message>
        <source>Importar Pré Sumário</source>
        <translation>Import Pre Summary</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Fechar / Reabrir GTA</source>
        <translation>Close / Reopen GTA</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Desclassificação</source>
        <translation>Disqualification</translation>
    </message>
    <message>
        <source>Resultado Desclassificação</source>
        <translation>Disqualification Result</translation>
    </message>
    <message>
        <source>Lotes Rastreados Detalhes</source>
        <translation>Tracked Lots Details</translation>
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
        <translation>Bovine</translation>
    </message>
    <message>
        <source>Suína</source>
        <translation>Swine</translation>
    </message>
    <message>
        <source>Ovina</source>
        <translation>Ovine</translation>
    </message>
    <message>
        <source>Equina</source>
        <translation>Equine</translation>
    </message>
    <message>
        <source>Bubalina</source>
        <translation>Buffalo</translation>
    </message>
    <message>
        <source>&amp;Classificar Lote</source>
        <translation>Re&amp;qualify Lot</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reopen</translation>
    </message>
    <message>
        <source>É necessário selecionar uma nota fiscal válida para esta GTA !</source>
        <translation>A valid invoice must be selected for this GTA !</translation>
    </message>
    <message>
        <source>Estado Inválido ou não cadastrado no Sistema! </source>
        <translation>Invalid State or not registered in the System! </translation>
    </message>
    <message>
        <source>Deseja Fechar a GTA?</source>
        <translation>Do you want to Close the GTA?</translation>
    </message>
    <message>
        <source>Deseja Reabrir a GTA?</source>
        <translation>Do you want to Reopen the GTA?</translation>
    </message>
</context>
</TS>
