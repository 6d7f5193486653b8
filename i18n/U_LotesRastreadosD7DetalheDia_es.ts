<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_LotesRastreadosD7DetalheDia</name>
    <message>
        <source>GTA</source>
        <translation>GTA</translation>
    </message>
    <message>
        <source>Documento de Identificação Animal (F2)</source>
        <translation>Documento de Identificación Animal (F2)</translation>
    </message>
    <message>
        <source>Sexo (F3)</source>
        <translation>Sexo (F3)</translation>
    </message>
    <message>
        <source>Data de Nascimento (F4)</source>
        <translation>Fecha de Nacimiento (F4)</translation>
    </message>
    <message>
        <source>Idade Meses (F6)</source>
        <translation>Edad Meses (F6)</translation>
    </message>
    <message>
        <source>Raça (F5)</source>
        <translation>Raza (F5)</translation>
    </message>
    <message>
        <source>&amp;Configurar</source>
        <translation>&amp;Configurar</translation>
    </message>
    <message>
        <source>Leitor Desativado</source>
        <translation>Lector Desactivado</translation>
    </message>
    <message>
        <source>Lotes Rastreados Detalhe - D.I.A.</source>
        <translation>Lotes Trazados Detalle - D.I.A.</translation>
    </message>
    <message>
        <source>Macho</source>
        <translation>Macho</translation>
    </message>
    <message>
        <source>Fêmea</source>
        <translation>Hembra</translation>
    </message>
    <message>
        <source>Leitor Ativado</source>
        <translation>Lector Activado</translation>
    </message>
    <message>
        <source>Já existe este Documento de Identificação Animal !</source>
        <translation>¡Ya existe este Documento de Identificación Animal !</translation>
    </message>
</context>
</TS>
