<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>BotaoDesclassificaLote</name>
    <message>
        <source>Deseja realmente Desclassificar todas as Carcaças pesadas deste lote?</source>
        <translation>¿Desea realmente Descalificar todas las Canales pesadas de este lote?</translation>
    </message>
    <message>
        <source>Deseja realmente Desclassificar o lote?</source>
        <translation>¿Desea realmente Descalificar el lote?</translation>
    </message>
    <message>
        <source>É Necessário selecionar um motivo!</source>
        <translation>¡Es Necesario seleccionar un motivo!</translation>
    </message>
    <message>
        <source>Deseja realmente cancelar a desclassificação que foi feita no lote?</source>
        <translation>¿Desea realmente cancelar la descalificación que fue hecha en el lote?</translation>
    </message>
</context>
<context>
    <name>BotaoImportaPreSumario</name>
    <message>
        <source>Documentos PDF (*.pdf)</source>
        <translation>Documentos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Documentos de Texto (*.txt)</source>
        <translation>Documentos de Texto (*.txt)</translation>
    </message>
    <message>
        <source>Importação cancelada: a conversão do arquivo (%1) foi interrompida. Nenhum DIA foi importado.</source>
        <translation>Importación cancelada: la conversión del archivo (%1) fue interrumpida. No se importó ningún DIA.</translation>
    </message>
</context>
<context>
    <name>DesclassificacaoLote</name>
    <message>
        <source>Esta GTA foi desclassificada por outro usuário com algum dos motivos escolhidos. Nada foi gravado: feche a GTA e abra-a novamente para ver os motivos registrados.</source>
        <translation>Esta GTA fue descalificada por otro usuario con alguno de los motivos elegidos. No se grabó nada: cierre la GTA y ábrala de nuevo para ver los motivos registrados.</translation>
    </message>
</context>
<context>
    <name>LinhaPreSumario</name>
    <message>
        <source>O número do DIA &apos;%1&apos; tem caracteres de controle (entre colchetes, em hexadecimal): o arquivo está danificado.</source>
        <translation>El número del DIA &apos;%1&apos; tiene caracteres de control (entre corchetes, en hexadecimal): el archivo está dañado.</translation>
    </message>
</context>
<context>
    <name>TF_LotesRastreadosD7</name>
    <message>
        <source>Lotes Rastreados</source>
        <translation>Lotes Trazados</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha Faena</translation>
    </message>
    <message>
        <source>DIA</source>
        <translation>DIA</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Recebimento</source>
        <translation>Recepción</translation>
    </message>
    <message>
        <source>Nota Fiscal</source>
        <translation>Factura</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>O.C.</source>
        <translation>O.C.</translation>
    </message>
    <message>
        <source>GTA</source>
        <translation>GTA</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Seq. Lote</source>
        <translation>Sec. Lote</translation>
    </message>
    <message>
        <source>Pecuarista</source>
        <translation>Ganadero</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Propriedade</source>
        <translation>Establecimiento</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Rastreado</source>
        <translation>Trazado</translation>
    </message>
    <message>
        <source>GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. </source>
        <translation>¡GTA no encontrada! Verifique si el Número del DIA fue digitado correctamente. </translation>
    </message>
    <message>
        <source>Atenção! Operação não permitida! Escala de Abate está Fechada! Reabra a escala para realizar esta operação!</source>
        <translation>¡Atención! ¡Operación no permitida! ¡El Programa de Faena está Cerrado! ¡Reabra el programa para realizar esta operación!</translation>
    </message>
    <message>
        <source>A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! </source>
        <translation>¡La suma de la cantidad de Machos y Hembras es diferente del Total Recibido! </translation>
    </message>
    <message>
        <source>É necessário informar o atestado de exame! </source>
        <translation>¡Es necesario informar el certificado de examen! </translation>
    </message>
    <message>
        <source>É necessário informar qual a vacinação realizada! </source>
        <translation>¡Es necesario informar qué vacunación se realizó! </translation>
    </message>
    <message>
        <source>Data de validade não pode ser menor que data de emissão !</source>
        <translation>¡La fecha de vencimiento no puede ser anterior a la fecha de emisión !</translation>
    </message>
    <message>
        <source>Data de validade não pode ser menor que data de recebimento! </source>
        <translation>¡La fecha de vencimiento no puede ser anterior a la fecha de recepción! </translation>
    </message>
    <message>
        <source>Atenção! GTA Vencida! Verifique o campo Data Validade</source>
        <translation>¡Atención! ¡GTA Vencida! Verifique el campo Fecha Vencimiento</translation>
    </message>
    <message>
        <source>Esta GTA foi alterada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA, abra-a novamente e refaça a alteração.</source>
        <translation>Esta GTA fue modificada por otro usuario después de que usted la abrió. No se grabó nada: salga de la GTA, ábrala nuevamente y rehaga la modificación.</translation>
    </message>
</context>
<context>
    <name>VerificacoesDesclassificacao</name>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! Antes de Desclassificar o Lote/DIA é necessário informar a Sequência do Lote. Por favor verifique!</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Antes de Descalificar el Lote/DIA es necesario informar la Secuencia del Lote. ¡Por favor verifique!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! Existem DIA´s desclassificados para esta Guia de Trânsito. Por favor verifique!</source>
        <translation>¡OPERACIÓN NO PERMITIDA! Existen DIA´s descalificados para esta Guía de Tránsito. ¡Por favor verifique!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! GTA desclassificada! Por favor verifique!</source>
        <translation>¡OPERACIÓN NO PERMITIDA! ¡GTA descalificada! ¡Por favor verifique!</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ConversaoPreSumario</name>
    <message>
        <source>Atenção arquivo Pdf2Txt.exe não localizado em </source>
        <translation>Atención: archivo Pdf2Txt.exe no encontrado en </translation>
    </message>
    <message>
        <source>Atenção arquivo PDFtext.dll não localizado em </source>
        <translation>Atención: archivo PDFtext.dll no encontrado en </translation>
    </message>
    <message>
        <source>Não foi possível apagar o arquivo %1</source>
        <translation>No se pudo borrar el archivo %1</translation>
    </message>
    <message>
        <source>Falha na leitura do Arquivo (</source>
        <translation>Falla en la lectura del Archivo (</translation>
    </message>
    <message>
        <source>OPERAÇÃO CANCELADA! Falha na geração do Arquivo (%1) ou Arquivo inexistente.</source>
        <translation>¡OPERACIÓN CANCELADA! Falla en la generación del Archivo (%1) o Archivo inexistente.</translation>
    </message>
    <message>
        <source>Não foi possível executar %1: %2</source>
        <translation>No fue posible ejecutar %1: %2</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ImportacaoPreSumario</name>
    <message>
        <source>Não foi possível abrir o arquivo %1: %2</source>
        <translation>No se pudo abrir el archivo %1: %2</translation>
    </message>
    <message>
        <source>linha %1 (%2)</source>
        <translation>línea %1 (%2)</translation>
    </message>
    <message>
        <source>%1 (excluída)</source>
        <translation>%1 (eliminada)</translation>
    </message>
    <message>
        <source>%1 (fechada)</source>
        <translation>%1 (cerrada)</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ProgressoPreSumario</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Importar Pré-Sumário</source>
        <translation>Importar Pre-Sumario</translation>
    </message>
    <message>
        <source>Convertendo o arquivo %1...</source>
        <translation>Convirtiendo el archivo %1...</translation>
    </message>
    <message>
        <source>Gravando os DIA&apos;s...</source>
        <translation>Grabando los DIA...</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ResultadoImportacao</name>
    <message>
        <source>Nenhum DIA foi importado: a ordem de compra desta GTA não tem lotes de abate.</source>
        <translation>No se importó ningún DIA: la orden de compra de esta GTA no tiene lotes de faena.</translation>
    </message>
    <message>
        <source>Alguns DIA&apos;s não foram importados. Por favor verifique se o arquivo está correto.</source>
        <translation>Algunos DIA no fueron importados. Por favor verifique si el archivo es correcto.</translation>
    </message>
    <message>
        <source>%1 DIA&apos;s não foram importados porque as GTAs da ordem de compra não têm mais vagas: %2</source>
        <translation>%1 DIA no fueron importados porque las GTA de la orden de compra no tienen más plazas: %2</translation>
    </message>
    <message>
        <source>DIA&apos;s impotados com sucesso!</source>
        <translation>¡DIA importados con éxito!</translation>
    </message>
    <message>
        <source>Importação cancelada. DIA&apos;s gravados até o cancelamento: %1</source>
        <translation>Importación cancelada. DIA grabados hasta la cancelación: %1</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Linhas recusadas porque o número do DIA não está nas posições 1 a 15 (linha deslocada): %1</source>
        <translation>Líneas rechazadas porque el número del DIA no está en las posiciones 1 a 15 (línea desplazada): %1</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: os DIA&apos;s do arquivo já estão cadastrados.</source>
        <translation>No se importó ningún DIA: los DIA del archivo ya están registrados.</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: o arquivo não tem linhas de animais.</source>
        <translation>No se importó ningún DIA: el archivo no tiene líneas de animales.</translation>
    </message>
    <message>
        <source>Importados: %1. Recusados: %2. Já cadastrados: %3.</source>
        <translation>Importados: %1. Rechazados: %2. Ya registrados: %3.</translation>
    </message>
    <message>
        <source>GTAs fechadas ou excluídas por outro usuário durante a importação, que não receberam mais DIA&apos;s: %1</source>
        <translation>GTAs cerradas o eliminadas por otro usuario durante la importación, que no recibieron más DIAs: %1</translation>
    </message>
    <message>
        <source>DIA&apos;s gravados por outro usuário durante a importação, não importados de novo: %1</source>
        <translation>DIAs grabados por otro usuario durante la importación, no importados de nuevo: %1</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: esta GTA foi excluída por outro usuário depois que você a abriu.</source>
        <translation>No se importó ningún DIA: esta GTA fue eliminada por otro usuario después de que usted la abrió.</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: esta GTA foi fechada por outro usuário depois que você a abriu.</source>
        <translation>No se importó ningún DIA: esta GTA fue cerrada por otro usuario después de que usted la abrió.</translation>
    </message>
</context>
</TS>
