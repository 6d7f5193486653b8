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
</context>
</TS>
