<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_LotesRastreadosD7</name>
    <message>
        <source>Lotes Rastreados</source>
        <translation>Lotes Rastreados</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Data Abate</translation>
    </message>
    <message>
        <source>DIA</source>
        <translation>DIA</translation>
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
        <source>Recebimento</source>
        <translation>Recebimento</translation>
    </message>
    <message>
        <source>Nota Fiscal</source>
        <translation>Nota Fiscal</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>O.C.</source>
        <translation>O.C.</translation>
    </message>
    <message>
        <source>GTA</source>
        <translation>GTA</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Seq. Lote</source>
        <translation>Seq. Lote</translation>
    </message>
    <message>
        <source>Pecuarista</source>
        <translation>Pecuarista</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Espécie</translation>
    </message>
    <message>
        <source>Propriedade</source>
        <translation>Propriedade</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Qtde.</translation>
    </message>
    <message>
        <source>Rastreado</source>
        <translation>Rastreado</translation>
    </message>
    <message>
        <source>GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. </source>
        <translation>GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. </translation>
    </message>
    <message>
        <source>Atenção! Operação não permitida! Escala de Abate está Fechada! Reabra a escala para realizar esta operação!</source>
        <translation>Atenção! Operação não permitida! Escala de Abate está Fechada! Reabra a escala para realizar esta operação!</translation>
    </message>
    <message>
        <source>A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! </source>
        <translation>A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! </translation>
    </message>
    <message>
        <source>É necessário informar o atestado de exame! </source>
        <translation>É necessário informar o atestado de exame! </translation>
    </message>
    <message>
        <source>É necessário informar qual a vacinação realizada! </source>
        <translation>É necessário informar qual a vacinação realizada! </translation>
    </message>
    <message>
        <source>Data de validade não pode ser menor que data de emissão !</source>
        <translation>Data de validade não pode ser menor que data de emissão !</translation>
    </message>
    <message>
        <source>Data de validade não pode ser menor que data de recebimento! </source>
        <translation>Data de validade não pode ser menor que data de recebimento! </translation>
    </message>
    <message>
        <source>Atenção! GTA Vencida! Verifique o campo Data Validade</source>
        <translation>Atenção! GTA Vencida! Verifique o campo Data Validade</translation>
    </message>
</context>
</TS>
