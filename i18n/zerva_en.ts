<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>ConexaoPerdida</name>
    <message>
        <source>A conexão com o banco de dados foi perdida e nada desta ação foi gravado. A conexão será reaberta na próxima ação: repita-a.</source>
        <translation>The connection to the database was lost and nothing of this action was saved. The connection will be reopened at the next action: repeat it.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados não pôde ser reaberta (%1). Tente de novo em instantes.</source>
        <translation>The connection to the database could not be reopened (%1). Try again in a moment.</translation>
    </message>
    <message>
        <source>O disco do banco de dados está cheio e nada desta ação foi gravado. Libere espaço em disco e repita a ação.</source>
        <translation>The database's disk is full and nothing of this action was saved. Free disk space and repeat the action.</translation>
    </message>
</context>
<context>
    <name>Guard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>MessageDlg</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Abortar</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Repetir</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignorar</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>N&amp;ão para todos</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Sim para t&amp;odos</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>A&amp;juda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>ValorDigitado</name>
    <message>
        <source>&apos;%1&apos; não é um número inteiro válido</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido</source>
        <translation>&apos;%1&apos; is not a valid floating point value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor lógico válido</source>
        <translation>&apos;%1&apos; is not a valid boolean value</translation>
    </message>
    <message>
        <source>O campo %1 aceita no máximo %2 caracteres e o texto tem %3. Encurte o texto e repita a ação.</source>
        <translation>The field %1 takes at most %2 characters and the text has %3. Shorten the text and repeat the action.</translation>
    </message>
    <message>
        <source>O texto de %1 contém o caractere nulo (código 0), que o banco de dados não aceita. Nada foi gravado: apague esse caractere e repita a ação.</source>
        <translation>The text of %1 holds the null character (code 0), which the database does not accept. Nothing was saved: delete that character and repeat the action.</translation>
    </message>
</context>
</TS>
