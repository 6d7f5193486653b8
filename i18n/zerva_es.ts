<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>ConexaoPerdida</name>
    <message>
        <source>A conexão com o banco de dados foi perdida e nada desta ação foi gravado. A conexão será reaberta na próxima ação: repita-a.</source>
        <translation>Se perdió la conexión con la base de datos y no se grabó nada de esta acción. La conexión se reabrirá en la próxima acción: repítala.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados não pôde ser reaberta (%1). Tente de novo em instantes.</source>
        <translation>No se pudo reabrir la conexión con la base de datos (%1). Inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>O disco do banco de dados está cheio e nada desta ação foi gravado. Libere espaço em disco e repita a ação.</source>
        <translation>El disco de la base de datos está lleno y no se grabó nada de esta acción. Libere espacio en disco y repita la acción.</translation>
    </message>
</context>
<context>
    <name>Guard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Abortar</source>
        <translation>&amp;Abortar</translation>
    </message>
    <message>
        <source>&amp;Repetir</source>
        <translation>&amp;Reintentar</translation>
    </message>
    <message>
        <source>&amp;Ignorar</source>
        <translation>&amp;Ignorar</translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation>&amp;Todos</translation>
    </message>
    <message>
        <source>N&amp;ão para todos</source>
        <translation>N&amp;o a todos</translation>
    </message>
    <message>
        <source>Sim para t&amp;odos</source>
        <translation>Sí a t&amp;odos</translation>
    </message>
    <message>
        <source>A&amp;juda</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
<context>
    <name>ValorDigitado</name>
    <message>
        <source>&apos;%1&apos; não é um número inteiro válido</source>
        <translation>&apos;%1&apos; no es un número entero válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido</source>
        <translation>&apos;%1&apos; no es un número válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; no es una fecha válida</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor lógico válido</source>
        <translation>&apos;%1&apos; no es un valor lógico válido</translation>
    </message>
    <message>
        <source>O campo %1 aceita no máximo %2 caracteres e o texto tem %3. Encurte o texto e repita a ação.</source>
        <translation>El campo %1 acepta como máximo %2 caracteres y el texto tiene %3. Acorte el texto y repita la acción.</translation>
    </message>
    <message>
        <source>O texto de %1 contém o caractere nulo (código 0), que o banco de dados não aceita. Nada foi gravado: apague esse caractere e repita a ação.</source>
        <translation>El texto de %1 contiene el carácter nulo (código 0), que la base de datos no acepta. No se grabó nada: borre ese carácter y repita la acción.</translation>
    </message>
</context>
</TS>
