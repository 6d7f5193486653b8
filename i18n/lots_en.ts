<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>BotaoDesclassificaLote</name>
    <message>
        <source>Deseja realmente Desclassificar todas as Carcaças pesadas deste lote?</source>
        <translation>Do you really want to Disqualify all the weighed Carcasses of this lot?</translation>
    </message>
    <message>
        <source>Deseja realmente Desclassificar o lote?</source>
        <translation>Do you really want to Disqualify the lot?</translation>
    </message>
    <message>
        <source>É Necessário selecionar um motivo!</source>
        <translation>A reason must be selected!</translation>
    </message>
    <message>
        <source>Deseja realmente cancelar a desclassificação que foi feita no lote?</source>
        <translation>Do you really want to cancel the disqualification made on the lot?</translation>
    </message>
</context>
<context>
    <name>BotaoImportaPreSumario</name>
    <message>
        <source>Documentos PDF (*.pdf)</source>
        <translation>PDF Documents (*.pdf)</translation>
    </message>
    <message>
        <source>Documentos de Texto (*.txt)</source>
        <translation>Text Documents (*.txt)</translation>
    </message>
    <message>
        <source>Importação cancelada: a conversão do arquivo (%1) foi interrompida. Nenhum DIA foi importado.</source>
        <translation>Import cancelled: the conversion of the file (%1) was stopped. No DIA was imported.</translation>
    </message>
</context>
<context>
    <name>DesclassificacaoLote</name>
    <message>
        <source>Esta GTA foi desclassificada por outro usuário com algum dos motivos escolhidos. Nada foi gravado: feche a GTA e abra-a novamente para ver os motivos registrados.</source>
        <translation>This GTA was disqualified by another user with some of the chosen reasons. Nothing was saved: close the GTA and open it again to see the recorded reasons.</translation>
    </message>
</context>
<context>
    <name>LinhaPreSumario</name>
    <message>
        <source>O número do DIA &apos;%1&apos; tem caracteres de controle (entre colchetes, em hexadecimal): o arquivo está danificado.</source>
        <translation>The DIA number &apos;%1&apos; holds control characters (in brackets, in hexadecimal): the file is damaged.</translation>
    </message>
</context>
<context>
    <name>TF_LotesRastreadosD7</name>
    <message>
        <source>Lotes Rastreados</source>
        <translation>Tracked Lots</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>DIA</source>
        <translation>DIA</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Recebimento</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>Nota Fiscal</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>O.C.</source>
        <translation>P.O.</translation>
    </message>
    <message>
        <source>GTA</source>
        <translation>GTA</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Seq. Lote</source>
        <translation>Lot Seq.</translation>
    </message>
    <message>
        <source>Pecuarista</source>
        <translation>Cattle Owner</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>Propriedade</source>
        <translation>Farm</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Qty.</translation>
    </message>
    <message>
        <source>Rastreado</source>
        <translation>Tracked</translation>
    </message>
    <message>
        <source>GTA não encontrada! Verifique se o Número do DIA foi digitado corretamente. </source>
        <translation>GTA not found! Check that the DIA Number was typed correctly. </translation>
    </message>
    <message>
        <source>Atenção! Operação não permitida! Escala de Abate está Fechada! Reabra a escala para realizar esta operação!</source>
        <translation>Attention! Operation not allowed! The Slaughter Schedule is Closed! Reopen the schedule to carry out this operation!</translation>
    </message>
    <message>
        <source>A somatória da quantidade de Machos e Fêmeas está diferente do Total Recebido! </source>
        <translation>The sum of the number of Males and Females differs from the Total Received! </translation>
    </message>
    <message>
        <source>É necessário informar o atestado de exame! </source>
        <translation>The examination certificate must be entered! </translation>
    </message>
    <message>
        <source>É necessário informar qual a vacinação realizada! </source>
        <translation>The vaccination given must be entered! </translation>
    </message>
    <message>
        <source>Data de validade não pode ser menor que data de emissão !</source>
        <translation>The expiry date cannot be earlier than the issue date !</translation>
    </message>
    <message>
        <source>Data de validade não pode ser menor que data de recebimento! </source>
        <translation>The expiry date cannot be earlier than the receipt date! </translation>
    </message>
    <message>
        <source>Atenção! GTA Vencida! Verifique o campo Data Validade</source>
        <translation>Attention! GTA Expired! Check the Expiry Date field</translation>
    </message>
    <message>
        <source>Esta GTA foi alterada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA, abra-a novamente e refaça a alteração.</source>
        <translation>This GTA was changed by another user after you opened it. Nothing was saved: leave the GTA, open it again and redo your change.</translation>
    </message>
</context>
<context>
    <name>VerificacoesDesclassificacao</name>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! Antes de Desclassificar o Lote/DIA é necessário informar a Sequência do Lote. Por favor verifique!</source>
        <translation>OPERATION NOT ALLOWED! Before disqualifying the Lot/DIA the Lot Sequence must be given. Please check!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! Existem DIA´s desclassificados para esta Guia de Trânsito. Por favor verifique!</source>
        <translation>OPERATION NOT ALLOWED! There are disqualified DIAs for this Transit Permit. Please check!</translation>
    </message>
    <message>
        <source>OPERAÇÃO NÃO PERMITIDA! GTA desclassificada! Por favor verifique!</source>
        <translation>OPERATION NOT ALLOWED! GTA disqualified! Please check!</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ConversaoPreSumario</name>
    <message>
        <source>Atenção arquivo Pdf2Txt.exe não localizado em </source>
        <translation>Attention: file Pdf2Txt.exe not found in </translation>
    </message>
    <message>
        <source>Atenção arquivo PDFtext.dll não localizado em </source>
        <translation>Attention: file PDFtext.dll not found in </translation>
    </message>
    <message>
        <source>Não foi possível apagar o arquivo %1</source>
        <translation>Could not delete the file %1</translation>
    </message>
    <message>
        <source>Falha na leitura do Arquivo (</source>
        <translation>Failure reading the File (</translation>
    </message>
    <message>
        <source>OPERAÇÃO CANCELADA! Falha na geração do Arquivo (%1) ou Arquivo inexistente.</source>
        <translation>OPERATION CANCELLED! Failure generating the File (%1) or File does not exist.</translation>
    </message>
    <message>
        <source>Não foi possível executar %1: %2</source>
        <translation>Could not run %1: %2</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ImportacaoPreSumario</name>
    <message>
        <source>Não foi possível abrir o arquivo %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>linha %1 (%2)</source>
        <translation>line %1 (%2)</translation>
    </message>
    <message>
        <source>%1 (excluída)</source>
        <translation>%1 (deleted)</translation>
    </message>
    <message>
        <source>%1 (fechada)</source>
        <translation>%1 (closed)</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ProgressoPreSumario</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Importar Pré-Sumário</source>
        <translation>Import Pre-Summary</translation>
    </message>
    <message>
        <source>Convertendo o arquivo %1...</source>
        <translation>Converting the file %1...</translation>
    </message>
    <message>
        <source>Gravando os DIA&apos;s...</source>
        <translation>Storing the DIAs...</translation>
    </message>
</context>
<context>
    <name>zerva::lots::ResultadoImportacao</name>
    <message>
        <source>Nenhum DIA foi importado: a ordem de compra desta GTA não tem lotes de abate.</source>
        <translation>No DIA was imported: the purchase order of this GTA has no slaughter lots.</translation>
    </message>
    <message>
        <source>Alguns DIA&apos;s não foram importados. Por favor verifique se o arquivo está correto.</source>
        <translation>Some DIAs were not imported. Please check that the file is correct.</translation>
    </message>
    <message>
        <source>%1 DIA&apos;s não foram importados porque as GTAs da ordem de compra não têm mais vagas: %2</source>
        <translation>%1 DIAs were not imported because the GTAs of the purchase order have no places left: %2</translation>
    </message>
    <message>
        <source>DIA&apos;s impotados com sucesso!</source>
        <translation>DIAs imported successfully!</translation>
    </message>
    <message>
        <source>Importação cancelada. DIA&apos;s gravados até o cancelamento: %1</source>
        <translation>Import cancelled. DIAs stored before the cancellation: %1</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Linhas recusadas porque o número do DIA não está nas posições 1 a 15 (linha deslocada): %1</source>
        <translation>Lines refused because the DIA number is not in positions 1 to 15 (shifted line): %1</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: os DIA&apos;s do arquivo já estão cadastrados.</source>
        <translation>No DIA was imported: the DIAs of the file are already registered.</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: o arquivo não tem linhas de animais.</source>
        <translation>No DIA was imported: the file has no animal lines.</translation>
    </message>
    <message>
        <source>Importados: %1. Recusados: %2. Já cadastrados: %3.</source>
        <translation>Imported: %1. Refused: %2. Already registered: %3.</translation>
    </message>
    <message>
        <source>GTAs fechadas ou excluídas por outro usuário durante a importação, que não receberam mais DIA&apos;s: %1</source>
        <translation>GTAs closed or deleted by another user during the import, which took no more DIAs: %1</translation>
    </message>
    <message>
        <source>DIA&apos;s gravados por outro usuário durante a importação, não importados de novo: %1</source>
        <translation>DIAs stored by another user during the import, not imported again: %1</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: esta GTA foi excluída por outro usuário depois que você a abriu.</source>
        <translation>No DIA was imported: this GTA was deleted by another user after you opened it.</translation>
    </message>
    <message>
        <source>Nenhum DIA foi importado: esta GTA foi fechada por outro usuário depois que você a abriu.</source>
        <translation>No DIA was imported: this GTA was closed by another user after you opened it.</translation>
    </message>
</context>
</TS>
