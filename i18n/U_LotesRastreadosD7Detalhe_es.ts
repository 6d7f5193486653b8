<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>PaginaDia</name>
    <message>
        <source>Exclui D.I.A.</source>
        <translation>Eliminar D.I.A.</translation>
    </message>
    <message>
        <source>Adiciona D.I.A.</source>
        <translation>Agregar D.I.A.</translation>
    </message>
    <message>
        <source>Transferir D.I.A.</source>
        <translation>Transferir D.I.A.</translation>
    </message>
    <message>
        <source>Altera D.I.A.</source>
        <translation>Modificar D.I.A.</translation>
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
        <source>Documento de Identificação Animal</source>
        <translation>Documento de Identificación Animal</translation>
    </message>
    <message>
        <source>Desclassificado</source>
        <translation>Descalificado</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Data Nascimento</source>
        <translation>Fecha Nacimiento</translation>
    </message>
    <message>
        <source>Idade (Meses)</source>
        <translation>Edad (Meses)</translation>
    </message>
    <message>
        <source>Sexo</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Raza</translation>
    </message>
    <message>
        <source>Curral</source>
        <translation>Corral</translation>
    </message>
    <message>
        <source>Seq. Abate</source>
        <translation>Sec. Faena</translation>
    </message>
    <message>
        <source>Atenção! Raça não Cadastrada!</source>
        <translation>¡Atención! ¡Raza no Registrada!</translation>
    </message>
    <message>
        <source>O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! </source>
        <translation>¡El D.I.A. debe tener un largo de 14, 15 o 16 caracteres ! </translation>
    </message>
    <message>
        <source>Já existe este Documento de Identificação Animal !</source>
        <translation>¡Ya existe este Documento de Identificación Animal !</translation>
    </message>
    <message>
        <source>A &quot;Idade Meses&quot; informada(</source>
        <translation>La &quot;Edad Meses&quot; informada(</translation>
    </message>
    <message>
        <source>) é diferente da quantidade de meses entre a data de nascimento e hoje(</source>
        <translation>) es diferente de la cantidad de meses entre la fecha de nacimiento y hoy(</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>¿Desea continuar?</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Deseja Excluir os Registros selecionados?</source>
        <translation>¿Desea Eliminar los Registros seleccionados?</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário selecionar o(s) D.I.A(s), para realizar esta operação.</source>
        <translation>¡ATENCIÓN! Es necesario seleccionar el/los D.I.A(s), para realizar esta operación.</translation>
    </message>
    <message>
        <source>Não há D.I.A. selecionados para transferência!</source>
        <translation>¡No hay D.I.A. seleccionados para transferencia!</translation>
    </message>
    <message>
        <source>Atenção, Operação não permitida! D.I.A.(s) ( %1 ) já registrado(s) no Ponto de Controle #1</source>
        <translation>Atención, ¡Operación no permitida! D.I.A.(s) ( %1 ) ya registrado(s) en el Punto de Control #1</translation>
    </message>
    <message>
        <source>Deseja Inserir os motivos (</source>
        <translation>¿Desea insertar los motivos (</translation>
    </message>
    <message>
        <source>), para todos registros selecionados?</source>
        <translation>), para todos los registros seleccionados?</translation>
    </message>
    <message>
        <source>O D.I.A. {NUMERO_DIA} foi alterado por outro usuário depois que a lista de D.I.A. foi lida. Nada foi gravado: saia da GTA, abra-a novamente e refaça a alteração.</source>
        <translation>El D.I.A. {NUMERO_DIA} fue modificado por otro usuario después de que se leyó la lista de D.I.A. No se grabó nada: salga de la GTA, ábrala nuevamente y rehaga la modificación.</translation>
    </message>
    <message>
        <source>Esta GTA foi fechada por outro usuário depois que você a abriu. Nada foi gravado: saia da GTA e abra-a novamente.</source>
        <translation>Esta GTA fue cerrada por otro usuario después de que usted la abrió. No se grabó nada: salga de la GTA y ábrala nuevamente.</translation>
    </message>
</context>
<context>
    <name>TF_LotesRastreadosD7Detalhe</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Recebimento</source>
        <translation>Recepción</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Orden Compra</translation>
    </message>
    <message>
        <source>Número GTA</source>
        <translation>Nro. GTA</translation>
    </message>
    <message>
        <source>NF. Produtor</source>
        <translation>Fact. Productor</translation>
    </message>
    <message>
        <source>Valor GTA</source>
        <translation>Valor GTA</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>Data Emissão</source>
        <translation>Fecha Emisión</translation>
    </message>
    <message>
        <source>Data Validade</source>
        <translation>Fecha Vencimiento</translation>
    </message>
    <message>
        <source>Seq. Lote</source>
        <translation>Sec. Lote</translation>
    </message>
    <message>
        <source>Cód. Estabelecimento</source>
        <translation>Cód. Establecimiento</translation>
    </message>
    <message>
        <source>Modelo Vigente a partir de</source>
        <translation>Modelo Vigente desde</translation>
    </message>
    <message>
        <source>Lote Desclassificado</source>
        <translation>Lote Descalificado</translation>
    </message>
    <message>
        <source>Guia de Trânsito Animal</source>
        <translation>Guía de Tránsito Animal</translation>
    </message>
    <message>
        <source>Espécie Animal</source>
        <translation>Especie Animal</translation>
    </message>
    <message>
        <source>Marca do Rebanho</source>
        <translation>Marca del Rebaño</translation>
    </message>
    <message>
        <source>Destino - Guia de Recolhimento</source>
        <translation>Destino - Guía de Recaudación</translation>
    </message>
    <message>
        <source>Faixa Etária, Sexo e Quantidade</source>
        <translation>Rango de Edad, Sexo y Cantidad</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>F</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Até 12 meses</source>
        <translation>Hasta 12 meses</translation>
    </message>
    <message>
        <source>13 - 24 meses</source>
        <translation>13 - 24 meses</translation>
    </message>
    <message>
        <source>25 - 36 meses</source>
        <translation>25 - 36 meses</translation>
    </message>
    <message>
        <source>+ 36 meses</source>
        <translation>+ 36 meses</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Total de
Animais</source>
        <translation>Total de
Animales</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Procedencia</translation>
    </message>
    <message>
        <source>Proprietário</source>
        <translation>Propietario</translation>
    </message>
    <message>
        <source>Propriedade Rural</source>
        <translation>Establecimiento</translation>
    </message>
    <message>
        <source>Município</source>
        <translation>Municipio</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Atestado de Exame</source>
        <translation>Certificado de Examen</translation>
    </message>
    <message>
        <source>Brucelose</source>
        <translation>Brucelosis</translation>
    </message>
    <message>
        <source>Tuberculose</source>
        <translation>Tuberculosis</translation>
    </message>
    <message>
        <source>AIE</source>
        <translation>AIE</translation>
    </message>
    <message>
        <source>Vacinação</source>
        <translation>Vacunación</translation>
    </message>
    <message>
        <source>Febre Aftosa</source>
        <translation>Fiebre Aftosa</translation>
    </message>
    <message>
        <source>Peste Suína Clássica</source>
        <translation>Peste Porcina Clásica</translation>
    </message>
    <message>
        <source>Doença de Marek</source>
        <translation>Enfermedad de Marek</translation>
    </message>
    <message>
        <source>Até 4 meses</source>
        <translation>Hasta 4 meses</translation>
    </message>
    <message>
        <source>4 - 12 meses</source>
        <translation>4 - 12 meses</translation>
    </message>
    <message>
        <source>12 - 24 meses</source>
        <translation>12 - 24 meses</translation>
    </message>
    <message>
        <source>24 - 36 meses</source>
        <translation>24 - 36 meses</translation>
    </message>
    <message>
        <source>              D.I.A.            </source>
        <translation>              D.I.A.            </translation>
    </message>
    <message>
        <source>Motivos Desclassificação Lote</source>
        <translation>Motivos Descalificación Lote</translation>
    </message>
    <message>
        <source>&amp;Desclassificar Lote</source>
        <translation>&amp;Descalificar Lote</translation>
    </message>
    <message>
        <source>Importar Pré-Sumário</source>
        <translation>Importar Pre-Resumen</translation>
    </message>
    <message>
        <source>Importar Pré Sumário</source>
        <translation>Importar Pre Resumen</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Fechar / Reabrir GTA</source>
        <translation>Cerrar / Reabrir GTA</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Desclassificação</source>
        <translation>Descalificación</translation>
    </message>
    <message>
        <source>Resultado Desclassificação</source>
        <translation>Resultado Descalificación</translation>
    </message>
    <message>
        <source>Lotes Rastreados Detalhes</source>
        <translation>Lotes Trazados Detalles</translation>
    </message>
    <message>
        <source>JAN/1995</source>
        <translation>ENE/1995</translation>
    </message>
    <message>
        <source>JUL/2006</source>
        <translation>JUL/2006</translation>
    </message>
    <message>
        <source>Bovina</source>
        <translation>Bovina</translation>
    </message>
    <message>
        <source>Suína</source>
        <translation>Porcina</translation>
    </message>
    <message>
        <source>Ovina</source>
        <translation>Ovina</translation>
    </message>
    <message>
        <source>Equina</source>
        <translation>Equina</translation>
    </message>
    <message>
        <source>Bubalina</source>
        <translation>Bubalina</translation>
    </message>
    <message>
        <source>&amp;Classificar Lote</source>
        <translation>Ca&amp;lificar Lote</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>&amp;Reabrir</translation>
    </message>
    <message>
        <source>É necessário selecionar uma nota fiscal válida para esta GTA !</source>
        <translation>¡Es necesario seleccionar una factura válida para esta GTA !</translation>
    </message>
    <message>
        <source>Estado Inválido ou não cadastrado no Sistema! </source>
        <translation>¡Estado Inválido o no registrado en el Sistema! </translation>
    </message>
    <message>
        <source>Deseja Fechar a GTA?</source>
        <translation>¿Desea Cerrar la GTA?</translation>
    </message>
    <message>
        <source>Deseja Reabrir a GTA?</source>
        <translation>¿Desea Reabrir la GTA?</translation>
    </message>
</context>
</TS>
