<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_LotesRastreadosTransferir</name>
    <message>
        <source>Transferir D.I.A.</source>
        <translation>Transferir D.I.A.</translation>
    </message>
    <message>
        <source>Confirma Transferência</source>
        <translation>Confirma Transferencia</translation>
    </message>
    <message>
        <source>&amp;Confirma</source>
        <translation>&amp;Confirma</translation>
    </message>
    <message>
        <source>Ordem Compra:</source>
        <translation>Orden Compra:</translation>
    </message>
    <message>
        <source>GTA Destino</source>
        <translation>GTA Destino</translation>
    </message>
    <message>
        <source>ATENÇÃO! Recebimento não localizado. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Recepción no localizada. Por favor verifique.</translation>
    </message>
    <message>
        <source>É necessário informar um Recebimento Válido!</source>
        <translation>¡Es necesario informar una Recepción Válida!</translation>
    </message>
    <message>
        <source>Transferência concluída!</source>
        <translation>¡Transferencia concluida!</translation>
    </message>
</context>
</TS>
