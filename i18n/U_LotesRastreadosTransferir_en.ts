<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_LotesRastreadosTransferir</name>
    <message>
        <source>Transferir D.I.A.</source>
        <translation>Transfer D.I.A.</translation>
    </message>
    <message>
        <source>Confirma Transferência</source>
        <translation>Confirm Transfer</translation>
    </message>
    <message>
        <source>&amp;Confirma</source>
        <translation>&amp;Confirm</translation>
    </message>
    <message>
        <source>Ordem Compra:</source>
        <translation>Purchase Order:</translation>
    </message>
    <message>
        <source>GTA Destino</source>
        <translation>Destination GTA</translation>
    </message>
    <message>
        <source>ATENÇÃO! Recebimento não localizado. Por favor verifique.</source>
        <translation>ATTENTION! Receipt not found. Please check.</translation>
    </message>
    <message>
        <source>É necessário informar um Recebimento Válido!</source>
        <translation>A valid Receipt must be given!</translation>
    </message>
    <message>
        <source>Transferência concluída!</source>
        <translation>Transfer completed!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! A GTA de destino está desclassificada e os D.I.A.(s) ( %1 ) têm motivos de desclassificação. Por favor verifique!</source>
        <translation>OPERATION NOT ALLOWED! The destination GTA is disqualified and the D.I.A.(s) ( %1 ) have disqualification motives. Please check!</translation>
    </message>
    <message>
        <source>Atenção, Operação não permitida! D.I.A.(s) ( %1 ) já registrado(s) no Ponto de Controle #1</source>
        <translation>Attention, Operation not allowed! D.I.A.(s) ( %1 ) already registered at Control Point #1</translation>
    </message>
    <message>
        <source>Nenhum D.I.A. transferido!</source>
        <translation>No D.I.A. transferred!</translation>
    </message>
    <message>
        <source>D.I.A.(s) ( %1 ) não transferido(s): já não pertence(m) à GTA de origem.</source>
        <translation>D.I.A.(s) ( %1 ) not transferred: no longer in the origin GTA.</translation>
    </message>
</context>
</TS>
