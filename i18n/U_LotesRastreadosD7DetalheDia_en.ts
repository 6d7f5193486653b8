<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>TF_LotesRastreadosD7DetalheDia</name>
    <message>
        <source>GTA</source>
        <translation>GTA</translation>
    </message>
    <message>
        <source>Documento de Identificação Animal (F2)</source>
        <translation>Animal Identification Document (F2)</translation>
    </message>
    <message>
        <source>Sexo (F3)</source>
        <translation>Sex (F3)</translation>
    </message>
    <message>
        <source>Data de Nascimento (F4)</source>
        <translation>Birth Date (F4)</translation>
    </message>
    <message>
        <source>Idade Meses (F6)</source>
        <translation>Age Months (F6)</translation>
    </message>
    <message>
        <source>Raça (F5)</source>
        <translation>Breed (F5)</translation>
    </message>
    <message>
        <source>&amp;Configurar</source>
        <translation>&amp;Configure</translation>
    </message>
    <message>
        <source>Leitor Desativado</source>
        <translation>Reader Disabled</translation>
    </message>
    <message>
        <source>Lotes Rastreados Detalhe - D.I.A.</source>
        <translation>Tracked Lots Detail - D.I.A.</translation>
    </message>
    <message>
        <source>Macho</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Fêmea</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Leitor Ativado</source>
        <translation>Reader Enabled</translation>
    </message>
    <message>
        <source>Já existe este Documento de Identificação Animal !</source>
        <translation>This Animal Identification Document already exists !</translation>
    </message>
</context>
</TS>
