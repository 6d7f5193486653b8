<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>zerva::serial::SerialPort</name>
    <message>
        <source>A porta serial %1 recusou %2: %3</source>
        <translation>The serial port %1 refused %2: %3</translation>
    </message>
    <message>
        <source>a velocidade</source>
        <translation>the speed</translation>
    </message>
    <message>
        <source>os bits de dados</source>
        <translation>the data bits</translation>
    </message>
    <message>
        <source>a paridade</source>
        <translation>the parity</translation>
    </message>
    <message>
        <source>os bits de parada</source>
        <translation>the stop bits</translation>
    </message>
    <message>
        <source>o controle de fluxo</source>
        <translation>the flow control</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta serial %1: %2</source>
        <translation>Could not open the serial port %1: %2</translation>
    </message>
    <message>
        <source>A porta serial %1 falhou: %2</source>
        <translation>The serial port %1 failed: %2</translation>
    </message>
</context>
<context>
    <name>zerva::serial::SerialPortSettingsDialog</name>
    <message>
        <source>Configuração da Porta Serial</source>
        <translation>Serial Port Settings</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>&amp;Velocidade</source>
        <translation>&amp;Speed</translation>
    </message>
    <message>
        <source>&amp;Bits de dados</source>
        <translation>&amp;Data bits</translation>
    </message>
    <message>
        <source>Bits de p&amp;arada</source>
        <translation>S&amp;top bits</translation>
    </message>
    <message>
        <source>Pa&amp;ridade</source>
        <translation>Pa&amp;rity</translation>
    </message>
    <message>
        <source>Controle de &amp;fluxo</source>
        <translation>&amp;Flow control</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Ímpar</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Espaço</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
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
        <translation>DTR on</translation>
    </message>
    <message>
        <source>RTS ligado</source>
        <translation>RTS on</translation>
    </message>
</context>
</TS>
