<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>zerva::serial::SerialPort</name>
    <message>
        <source>A porta serial %1 recusou %2: %3</source>
        <translation>El puerto serie %1 rechazó %2: %3</translation>
    </message>
    <message>
        <source>a velocidade</source>
        <translation>la velocidad</translation>
    </message>
    <message>
        <source>os bits de dados</source>
        <translation>los bits de datos</translation>
    </message>
    <message>
        <source>a paridade</source>
        <translation>la paridad</translation>
    </message>
    <message>
        <source>os bits de parada</source>
        <translation>los bits de parada</translation>
    </message>
    <message>
        <source>o controle de fluxo</source>
        <translation>el control de flujo</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta serial %1: %2</source>
        <translation>No fue posible abrir el puerto serie %1: %2</translation>
    </message>
    <message>
        <source>A porta serial %1 falhou: %2</source>
        <translation>El puerto serie %1 falló: %2</translation>
    </message>
</context>
<context>
    <name>zerva::serial::SerialPortSettingsDialog</name>
    <message>
        <source>Configuração da Porta Serial</source>
        <translation>Configuración del Puerto Serie</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>&amp;Velocidade</source>
        <translation>&amp;Velocidad</translation>
    </message>
    <message>
        <source>&amp;Bits de dados</source>
        <translation>&amp;Bits de datos</translation>
    </message>
    <message>
        <source>Bits de p&amp;arada</source>
        <translation>Bits de p&amp;arada</translation>
    </message>
    <message>
        <source>Pa&amp;ridade</source>
        <translation>Pa&amp;ridad</translation>
    </message>
    <message>
        <source>Controle de &amp;fluxo</source>
        <translation>Control de &amp;flujo</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Ímpar</source>
        <translation>Impar</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Espaço</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Hardware (RTS/CTS)</source>
        <translation>Hardware (RTS/CTS)</translation>
    </message>
    <message>
        <source>Software (XON/XOFF)</source>
        <translation>Software (XON/XOFF)</translation>
    </message>
    <message>
        <source>DTR ligado</source>
        <translation>DTR activado</translation>
    </message>
    <message>
        <source>RTS ligado</source>
        <translation>RTS activado</translation>
    </message>
</context>
</TS>
