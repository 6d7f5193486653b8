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
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! A GTA de destino está desclassificada e os D.I.A.(s) ( %1 ) têm motivos de desclassificação. Por favor verifique!</source>
        <translation>¡OPERACIÓN NO PERMITIDA! La GTA de destino está descalificada y los D.I.A.(s) ( %1 ) tienen motivos de descalificación. ¡Por favor verifique!</translation>
    </message>
    <message>
        <source>Atenção, Operação não permitida! D.I.A.(s) ( %1 ) já registrado(s) no Ponto de Controle #1</source>
        <translation>Atención, ¡Operación no permitida! D.I.A.(s) ( %1 ) ya registrado(s) en el Punto de Control #1</translation>
    </message>
    <message>
        <source>Nenhum D.I.A. transferido!</source>
        <translation>¡Ningún D.I.A. transferido!</translation>
    </message>
    <message>
        <source>D.I.A.(s) ( %1 ) não transferido(s): já não pertence(m) à GTA de origem.</source>
        <translation>D.I.A.(s) ( %1 ) no transferido(s): ya no pertenece(n) a la GTA de origen.</translation>
    </message>
</context>
</TS>
