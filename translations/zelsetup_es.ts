<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Help</name>
    <message>
        <source>About ZEL Setup</source>
        <translation>Acerca de ZEL Setup</translation>
    </message>
    <message>
        <source>&lt;b&gt;ZEL Setup&lt;/b&gt; %1&lt;br&gt;Commissions fingerprint readers of the ZEL family over a serial line or TCP.</source>
        <translation>&lt;b&gt;ZEL Setup&lt;/b&gt; %1&lt;br&gt;Pone en marcha lectores de huellas de la familia ZEL por línea serie o TCP.</translation>
    </message>
    <message>
        <source>Installer&apos;s guide</source>
        <translation>Guía del instalador</translation>
    </message>
    <message>
        <source>The installer&apos;s guide is not installed here.</source>
        <translation>La guía del instalador no está instalada aquí.</translation>
    </message>
    <message>
        <source>About ZEL Setup…</source>
        <translation>Acerca de ZEL Setup…</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>apply a profile to many readers, verified</source>
        <translation>aplicar un perfil a muchos lectores, verificado</translation>
    </message>
    <message>
        <source>number new readers one by one as they are connected</source>
        <translation>numerar los lectores nuevos uno a uno a medida que se conectan</translation>
    </message>
    <message>
        <source>keep what readers hold, whole, in a file</source>
        <translation>guardar en un archivo todo lo que contienen los lectores</translation>
    </message>
    <message>
        <source>say why a port or address cannot be used, and the fix</source>
        <translation>decir por qué no se puede usar un puerto o una dirección, y cómo resolverlo</translation>
    </message>
    <message>
        <source>run a reader&apos;s auto exposure</source>
        <translation>ejecutar la exposición automática de un lector</translation>
    </message>
    <message>
        <source>judge the link to each reader and each bus, with the reason and a fix</source>
        <translation>evaluar el enlace con cada lector y cada bus, con la causa y la solución</translation>
    </message>
    <message>
        <source>list the operations the journal holds</source>
        <translation>listar las operaciones que contiene el registro</translation>
    </message>
    <message>
        <source>print the frames that pass on a bus</source>
        <translation>mostrar las tramas que pasan por un bus</translation>
    </message>
    <message>
        <source>list the serial ports and whether this user can open them</source>
        <translation>listar los puertos serie y si este usuario puede abrirlos</translation>
    </message>
    <message>
        <source>save, show and compare profiles of settings</source>
        <translation>guardar, mostrar y comparar perfiles de parámetros</translation>
    </message>
    <message>
        <source>print the settings of readers</source>
        <translation>mostrar los parámetros de los lectores</translation>
    </message>
    <message>
        <source>give a reader a new number</source>
        <translation>dar un número nuevo a un lector</translation>
    </message>
    <message>
        <source>write a commissioning report</source>
        <translation>escribir un informe de puesta en marcha</translation>
    </message>
    <message>
        <source>bring readers back to what a backup holds, verified</source>
        <translation>devolver los lectores a lo que contiene una copia de seguridad, verificado</translation>
    </message>
    <message>
        <source>find the readers that answer on one or more buses</source>
        <translation>encontrar los lectores que responden en uno o varios buses</translation>
    </message>
    <message>
        <source>take back the last operation that wrote readers</source>
        <translation>deshacer la última operación que escribió en lectores</translation>
    </message>
    <message>
        <source>change settings of a reader by name, verified</source>
        <translation>cambiar parámetros de un lector por su nombre, verificado</translation>
    </message>
    <message>
        <source>The bus: COMn, a device path or host:port. Repeat for more buses.</source>
        <translation>El bus: COMn, una ruta de dispositivo o host:puerto. Repítase para más buses.</translation>
    </message>
    <message>
        <source>Output: table, json, jsonl or csv (default: table on a terminal, json otherwise).</source>
        <translation>Salida: table, json, jsonl o csv (por omisión: table en un terminal, si no json).</translation>
    </message>
    <message>
        <source>Only errors on stderr.</source>
        <translation>Solo los errores en stderr.</translation>
    </message>
    <message>
        <source>Each exchange on stderr; -vv also the frames in hex.</source>
        <translation>Cada intercambio en stderr; -vv también las tramas en hexadecimal.</translation>
    </message>
    <message>
        <source>Progress bar on stderr: auto (when stderr is a terminal), always or never.</source>
        <translation>Barra de progreso en stderr: auto (si stderr es un terminal), always o never.</translation>
    </message>
    <message>
        <source>Probe time limit while searching (scan, read, apply, report, assign, backup, restore, undo; health: a reply after it is late), %1-%2; default %3, the protocol&apos;s (scan: chosen from the bus). It bounds the wait for a reply to begin: one that has begun is waited for to its end at the readers&apos; line&apos;s pace. Every other exchange keeps the protocol&apos;s own limits.</source>
        <translation>Límite de tiempo del sondeo al buscar (scan, read, apply, report, assign, backup, restore, undo; health: una respuesta posterior llega tarde), %1-%2; por omisión %3, el del protocolo (scan: elegido según el bus). Limita la espera a que empiece una respuesta: una ya empezada se espera hasta su fin al ritmo de la línea de los lectores. Cualquier otro intercambio mantiene los límites propios del protocolo.</translation>
    </message>
    <message>
        <source>Also write every frame of the run to FILE as a capture (pcap, link type USER0) for Wireshark with tools/wireshark/zel.lua.</source>
        <translation>Escribir además cada trama de la ejecución en FILE como captura (pcap, tipo de enlace USER0) para Wireshark con tools/wireshark/zel.lua.</translation>
    </message>
    <message>
        <source>The language of tables, notes, errors and help: en, de, fr or es (default: the locale&apos;s, from LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV and exit codes never change with it.</source>
        <translation>El idioma de tablas, notas, errores y ayuda: en, de, fr o es (por omisión: el de la configuración regional, de LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV y los códigos de salida nunca cambian con él.</translation>
    </message>
    <message>
        <source>This text.</source>
        <translation>Este texto.</translation>
    </message>
    <message>
        <source>The version.</source>
        <translation>La versión.</translation>
    </message>
    <message>
        <source>find the readers that answer, with model and round trip</source>
        <translation>encontrar los lectores que responden, con modelo y tiempo de ida y vuelta</translation>
    </message>
    <message>
        <source>probe readers round by round: each link&apos;s losses and round trips, judged</source>
        <translation>sondear los lectores ronda a ronda: pérdidas y tiempos de ida y vuelta de cada enlace, evaluados</translation>
    </message>
    <message>
        <source>print a reader&apos;s nineteen settings</source>
        <translation>mostrar los diecinueve parámetros de un lector</translation>
    </message>
    <message>
        <source>change settings by name (read-modify-write, read back and verify)</source>
        <translation>cambiar parámetros por su nombre (leer, modificar, escribir, releer y verificar)</translation>
    </message>
    <message>
        <source>give a reader a new number and confirm it answers there</source>
        <translation>dar un número nuevo a un lector y confirmar que responde en él</translation>
    </message>
    <message>
        <source>number new readers that all answer at the same number, one by one</source>
        <translation>numerar uno a uno los lectores nuevos que responden todos en el mismo número</translation>
    </message>
    <message>
        <source>run a reader&apos;s auto exposure; --save keeps brightness and gain</source>
        <translation>ejecutar la exposición automática de un lector; --save guarda brillo y ganancia</translation>
    </message>
    <message>
        <source>save a reader&apos;s settings to a profile, show one, diff one with a reader</source>
        <translation>guardar los parámetros de un lector en un perfil, mostrar uno, comparar uno con un lector</translation>
    </message>
    <message>
        <source>apply a profile to every reader of a list, verified, with a summary</source>
        <translation>aplicar un perfil a cada lector de una lista, verificado, con un resumen</translation>
    </message>
    <message>
        <source>write a commissioning report (.json, .csv, .html, .pdf)</source>
        <translation>escribir un informe de puesta en marcha (.json, .csv, .html, .pdf)</translation>
    </message>
    <message>
        <source>keep every reader&apos;s whole block in a file; backup list shows those kept</source>
        <translation>guardar el bloque completo de cada lector en un archivo; backup list muestra los guardados</translation>
    </message>
    <message>
        <source>bring readers back to a backup, verified</source>
        <translation>devolver los lectores a una copia de seguridad, verificado</translation>
    </message>
    <message>
        <source>take back the last operation that wrote readers, from the journal</source>
        <translation>deshacer, a partir del registro, la última operación que escribió en lectores</translation>
    </message>
    <message>
        <source>list the journal&apos;s operations, newest first</source>
        <translation>listar las operaciones del registro, las más recientes primero</translation>
    </message>
    <message>
        <source>print every frame that passes on a bus, sending nothing</source>
        <translation>mostrar cada trama que pasa por un bus, sin enviar nada</translation>
    </message>
    <message>
        <source>EXIT STATUS</source>
        <translation>ESTADO DE SALIDA</translation>
    </message>
    <message>
        <source>all done</source>
        <translation>todo hecho</translation>
    </message>
    <message>
        <source>some readers failed (no reply, a refused reply or write), or a file could not be
        written (a report, a profile, the capture)</source>
        <translation>algunos lectores fallaron (sin respuesta, una respuesta o escritura rechazada), o no se pudo
        escribir un archivo (un informe, un perfil, la captura)</translation>
    </message>
    <message>
        <source>usage error: unknown option or setting, value out of range, bad list</source>
        <translation>error de uso: opción o parámetro desconocido, valor fuera de rango, lista no válida</translation>
    </message>
    <message>
        <source>verification mismatch: a reader read back other values than were written</source>
        <translation>discrepancia en la verificación: un lector devolvió al releer otros valores que los escritos</translation>
    </message>
    <message>
        <source>no reader answered</source>
        <translation>ningún lector respondió</translation>
    </message>
    <message>
        <source>port missing or unreachable</source>
        <translation>puerto ausente o inalcanzable</translation>
    </message>
    <message>
        <source>permission denied on the port</source>
        <translation>permiso denegado en el puerto</translation>
    </message>
    <message>
        <source>port busy (open in this or another program)</source>
        <translation>puerto ocupado (abierto en este u otro programa)</translation>
    </message>
    <message>
        <source>stopped by Ctrl-C before the work was done (what was found is still printed and a
        report asked for is written; for assign and monitor this is the normal end: 0)</source>
        <translation>detenido con Ctrl-C antes de terminar el trabajo (lo encontrado se muestra igualmente y se
        escribe el informe pedido; para assign y monitor es el final normal: 0)</translation>
    </message>
    <message>
        <source>    %1 stopped by SIGTERM, %2 by SIGHUP, as with Ctrl-C
</source>
        <translation>    %1 detenido por SIGTERM, %2 por SIGHUP, como con Ctrl-C
</translation>
    </message>
    <message>
        <source>commission ZEL fingerprint readers from the command line</source>
        <translation>poner en marcha lectores de huellas ZEL desde la línea de órdenes</translation>
    </message>
    <message>
        <source>COMMANDS</source>
        <translation>COMANDOS</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NOMBRE</translation>
    </message>
    <message>
        <source>SYNOPSIS</source>
        <translation>SINOPSIS</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>DESCRIPCIÓN</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPCIONES</translation>
    </message>
    <message>
        <source>EXAMPLES</source>
        <translation>EJEMPLOS</translation>
    </message>
    <message>
        <source>invalid profile, backup, plan or door schedule (the message names the offending
        key, or the row and column)</source>
        <translation>perfil, copia de seguridad, plan o cuadro de puertas no válido (el mensaje nombra la clave
        errónea, o la fila y la columna)</translation>
    </message>
    <message>
        <source>plan check: a door of the plan is not done</source>
        <translation>plan check: una puerta del plan no está terminada</translation>
    </message>
    <message>
        <source>Reader numbers: N, a LIST or all.</source>
        <translation>Números de lector: N, una LIST o all.</translation>
    </message>
    <message>
        <source>Probe with 88 (t), 49 (std) or 88 then 49 (both).</source>
        <translation>Sondear con 88 (t), 49 (std) o 88 y luego 49 (both).</translation>
    </message>
    <message>
        <source>Stop after N readers are found.</source>
        <translation>Detenerse tras encontrar N lectores.</translation>
    </message>
    <message>
        <source>auto: find the speed and format the readers answer at (tries 1200-115200 baud, 8N1, 8N2, 8E1, 8O1; never on plain TCP).</source>
        <translation>auto: encontrar la velocidad y el formato en que responden los lectores (prueba 1200-115200 baudios, 8N1, 8N2, 8E1, 8O1; nunca en TCP simple).</translation>
    </message>
    <message>
        <source>Also the 64 bytes of the block in hex.</source>
        <translation>También los 64 bytes del bloque en hexadecimal.</translation>
    </message>
    <message>
        <source>A setting to change; repeatable.</source>
        <translation>Un ajuste que cambiar; repetible.</translation>
    </message>
    <message>
        <source>Allow the five advanced settings.</source>
        <translation>Permitir los cinco ajustes avanzados.</translation>
    </message>
    <message>
        <source>The new reader number.</source>
        <translation>El número nuevo del lector.</translation>
    </message>
    <message>
        <source>The number new readers answer at.</source>
        <translation>El número en que responden los lectores nuevos.</translation>
    </message>
    <message>
        <source>The numbers to hand out, in order.</source>
        <translation>Los números que asignar, en orden.</translation>
    </message>
    <message>
        <source>Write brightness and gain into the reader (verified).</source>
        <translation>Escribir el brillo y la ganancia en el lector (verificado).</translation>
    </message>
    <message>
        <source>Also EXP_BRIGHTNESS and EXP_GAIN, each reader&apos;s own auto-exposure result.</source>
        <translation>También EXP_BRIGHTNESS y EXP_GAIN, el resultado de exposición automática propio de cada lector.</translation>
    </message>
    <message>
        <source>The file to write.</source>
        <translation>El archivo que escribir.</translation>
    </message>
    <message>
        <source>Compare only; send no write.</source>
        <translation>Solo comparar; no enviar ninguna escritura.</translation>
    </message>
    <message>
        <source>Write without asking.</source>
        <translation>Escribir sin preguntar.</translation>
    </message>
    <message>
        <source>Also write a report to FILE.</source>
        <translation>Escribir también un informe en FILE.</translation>
    </message>
    <message>
        <source>The operator&apos;s name for the report.</source>
        <translation>El nombre del operador para el informe.</translation>
    </message>
    <message>
        <source>The report&apos;s language: en, de, fr or es (default: zelctl&apos;s).</source>
        <translation>El idioma del informe: en, de, fr o es (por defecto: el de zelctl).</translation>
    </message>
    <message>
        <source>The site&apos;s name for the report.</source>
        <translation>El nombre de la instalación para el informe.</translation>
    </message>
    <message>
        <source>Write the backup of the readers about to change to FILE instead of a new file in the kept backups.</source>
        <translation>Escribir la copia de los lectores que van a cambiar en FILE en lugar de un archivo nuevo entre las copias guardadas.</translation>
    </message>
    <message>
        <source>Write without a backup first (undo then has nothing to restore).</source>
        <translation>Escribir sin copia previa (deshacer no tendrá nada que restaurar).</translation>
    </message>
    <message>
        <source>The readers of the backup to restore (default: all).</source>
        <translation>Los lectores de la copia que restaurar (por defecto: todos).</translation>
    </message>
    <message>
        <source>Also restore the five advanced settings.</source>
        <translation>Restaurar también los cinco ajustes avanzados.</translation>
    </message>
    <message>
        <source>Write only the nineteen settings; the reader keeps its other words.</source>
        <translation>Escribir solo los diecinueve ajustes; el lector conserva sus demás palabras.</translation>
    </message>
    <message>
        <source>The backed-up reader whose settings go onto --to.</source>
        <translation>El lector respaldado cuyos ajustes van a --to.</translation>
    </message>
    <message>
        <source>The reader that gets them.</source>
        <translation>El lector que los recibe.</translation>
    </message>
    <message>
        <source>The backup file to write.</source>
        <translation>El archivo de copia que escribir.</translation>
    </message>
    <message>
        <source>Go back to journal entry ID: undo it and every later operation, newest first.</source>
        <translation>Volver a la entrada del registro ID: deshacerla junto con cada operación posterior, la más reciente primero.</translation>
    </message>
    <message>
        <source>Write only the nineteen settings, also into a reader that is not the one recorded.</source>
        <translation>Escribir solo los diecinueve ajustes, también en un lector que no es el anotado.</translation>
    </message>
    <message>
        <source>Probe each reader N times, round by round.</source>
        <translation>Sondear cada lector N veces, ronda a ronda.</translation>
    </message>
    <message>
        <source>Also read each reader&apos;s parameter block each round.</source>
        <translation>Leer también el bloque de parámetros de cada lector en cada ronda.</translation>
    </message>
    <message>
        <source>Probe each reader once a round, a round every interval, and show the counters live until Ctrl-C.</source>
        <translation>Sondear cada lector una vez por ronda, una ronda cada intervalo, y mostrar los contadores en vivo hasta Ctrl-C.</translation>
    </message>
    <message>
        <source>With --watch: a round every MS milliseconds.</source>
        <translation>Con --watch: una ronda cada MS milisegundos.</translation>
    </message>
    <message>
        <source>With --watch: stop after N rounds.</source>
        <translation>Con --watch: detenerse tras N rondas.</translation>
    </message>
    <message>
        <source>plan import: the schedule&apos;s column of each field, FIELD=COLUMN,...</source>
        <translation>plan import: la columna de la lista para cada campo, FIELD=COLUMN,...</translation>
    </message>
    <message>
        <source>The door plan: its buses stand in for -p, its doors name the readers.</source>
        <translation>El plano de puertas: sus buses sustituyen a -p, sus puertas nombran a los lectores.</translation>
    </message>
    <message>
        <source>plan import: the plan whose site, buses and groups the doors go on.</source>
        <translation>plan import: el plano en cuya instalación, buses y grupos van las puertas.</translation>
    </message>
    <message>
        <source>check a door plan&apos;s doors, import a door schedule, export the as-built list</source>
        <translation>comprobar las puertas de un plano, importar una lista de puertas, exportar la lista conforme a obra</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The system&apos;s</source>
        <translation>La del sistema</translation>
    </message>
    <message>
        <source>The window speaks %1 from its next start.</source>
        <translation>La ventana hablará %1 desde su próximo inicio.</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Bus map</source>
        <translation>Mapa del bus</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Lectores</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Settings changed</source>
        <translation>Parámetros cambiados</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Verificación</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Operaciones</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Cambios</translation>
    </message>
    <message>
        <source>Bus quality</source>
        <translation>Calidad del bus</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Parámetros</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Firmas</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Installer</source>
        <translation>Instalador</translation>
    </message>
    <message>
        <source>Site manager</source>
        <translation>Responsable de la obra</translation>
    </message>
    <message>
        <source>ZEL commissioning report</source>
        <translation>Informe de puesta en marcha ZEL</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Instalación</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Fecha y hora</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Herramienta</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Conexiones</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Copia de seguridad</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Puerta</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Puertas</translation>
    </message>
</context>
<context>
    <name>zel::BusMapWidget</name>
    <message>
        <source>Bus map</source>
        <translation>Mapa del bus</translation>
    </message>
    <message>
        <source>, missing: </source>
        <translation>, falta: </translation>
    </message>
    <message>
        <source>no door planned, </source>
        <translation>ninguna puerta prevista, </translation>
    </message>
</context>
<context>
    <name>zel::ConnectionPanel</name>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Desconectar</translation>
    </message>
    <message>
        <source>Search Range</source>
        <translation>Rango de búsqueda</translation>
    </message>
    <message>
        <source>Start No.</source>
        <translation>N.º inicial</translation>
    </message>
    <message>
        <source>End No.</source>
        <translation>N.º final</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>zel::LinkPlot</name>
    <message>
        <source>Loss and round trip over time</source>
        <translation>Pérdidas e ida y vuelta a lo largo del tiempo</translation>
    </message>
</context>
<context>
    <name>zel::LinkStatsModel</name>
    <message>
        <source>Reader</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Enviadas</translation>
    </message>
    <message>
        <source>In time</source>
        <translation>A tiempo</translation>
    </message>
    <message>
        <source>Late</source>
        <translation>Tarde</translation>
    </message>
    <message>
        <source>No reply</source>
        <translation>Sin respuesta</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Suma de control</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Stray</source>
        <translation>Sueltas</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Ruido</translation>
    </message>
    <message>
        <source>RTT min</source>
        <translation>RTT mín</translation>
    </message>
    <message>
        <source>median</source>
        <translation>mediana</translation>
    </message>
    <message>
        <source>p95</source>
        <translation>p95</translation>
    </message>
    <message>
        <source>max</source>
        <translation>máx</translation>
    </message>
    <message>
        <source>The reader number</source>
        <translation>El número del lector</translation>
    </message>
    <message>
        <source>Requests sent to it</source>
        <translation>Peticiones enviadas a él</translation>
    </message>
    <message>
        <source>Replies that came within the limit and were believed</source>
        <translation>Respuestas llegadas dentro del límite y aceptadas</translation>
    </message>
    <message>
        <source>Replies that came after the limit</source>
        <translation>Respuestas llegadas después del límite</translation>
    </message>
    <message>
        <source>Requests that got nothing</source>
        <translation>Peticiones que no recibieron nada</translation>
    </message>
    <message>
        <source>Replies refused: the checksum did not match</source>
        <translation>Respuestas rechazadas: la suma de control no coincidía</translation>
    </message>
    <message>
        <source>Replies refused or garbled: the length did not fit</source>
        <translation>Respuestas rechazadas o corruptas: la longitud no encajaba</translation>
    </message>
    <message>
        <source>Replies refused: another command than the one asked</source>
        <translation>Respuestas rechazadas: otro comando que el pedido</translation>
    </message>
    <message>
        <source>Replies refused: another reader&apos;s number</source>
        <translation>Respuestas rechazadas: el número de otro lector</translation>
    </message>
    <message>
        <source>Bytes that never became a frame while it was asked (noise)</source>
        <translation>Bytes que nunca formaron una trama mientras se le preguntaba (ruido)</translation>
    </message>
    <message>
        <source>Shortest round trip in time, ms</source>
        <translation>Ida y vuelta a tiempo más corta, ms</translation>
    </message>
    <message>
        <source>Median round trip, ms</source>
        <translation>Ida y vuelta mediana, ms</translation>
    </message>
    <message>
        <source>95th percentile of the round trips, ms</source>
        <translation>Percentil 95 de las idas y vueltas, ms</translation>
    </message>
    <message>
        <source>Longest round trip in time, ms</source>
        <translation>Ida y vuelta a tiempo más larga, ms</translation>
    </message>
    <message>
        <source>Whole frames with its number that answered nothing (a second reply, a repeat)</source>
        <translation>Tramas completas con su número que no respondían a nada (una segunda respuesta, una repetición)</translation>
    </message>
</context>
<context>
    <name>zel::LinkStatsPane</name>
    <message>
        <source>Reset</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>Start the counts afresh</source>
        <translation>Empezar de nuevo los recuentos</translation>
    </message>
    <message>
        <source>Per reader:</source>
        <translation>Por lector:</translation>
    </message>
    <message>
        <source>stray bytes %1 · resynchronisations %2 · %3 frames/s · line busy %4 %</source>
        <translation>bytes sueltos %1 · resincronizaciones %2 · %3 tramas/s · línea ocupada %4 %</translation>
    </message>
</context>
<context>
    <name>zel::ParamPage</name>
    <message>
        <source>not written</source>
        <translation>sin escribir</translation>
    </message>
    <message>
        <source>The fields in bold differ from what the reader was last read or written with</source>
        <translation>Los campos en negrita difieren de lo último que se leyó del lector o se escribió en él</translation>
    </message>
    <message>
        <source>Advanced mode on</source>
        <translation>Modo avanzado activado</translation>
    </message>
    <message>
        <source>From reader %1</source>
        <translation>Del lector %1</translation>
    </message>
    <message>
        <source>Not read from a reader</source>
        <translation>No leído de un lector</translation>
    </message>
    <message>
        <source>Save profile…</source>
        <translation>Guardar perfil…</translation>
    </message>
    <message>
        <source>Load profile…</source>
        <translation>Cargar perfil…</translation>
    </message>
    <message>
        <source>Include exposure</source>
        <translation>Incluir exposición</translation>
    </message>
    <message>
        <source>Save profile… keeps EXP_BRIGHTNESS and EXP_GAIN, each reader&apos;s own Finger Scan result, only when this is ticked</source>
        <translation>Guardar perfil… conserva EXP_BRIGHTNESS y EXP_GAIN, el resultado del escaneo de huella propio de cada lector, solo si esto está marcado</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a whole number %3</source>
        <translation>%1: &apos;%2&apos; no es un número entero %3</translation>
    </message>
    <message>
        <source>%1: %2 is out of range %3</source>
        <translation>%1: %2 está fuera del rango %3</translation>
    </message>
</context>
<context>
    <name>zel::PlanPane</name>
    <message>
        <source>unplanned readers</source>
        <translation>lectores no previstos</translation>
    </message>
    <message>
        <source>Open plan…</source>
        <translation>Abrir plano…</translation>
    </message>
    <message>
        <source>Open a site&apos;s door plan (.zelsite): its buses join the list</source>
        <translation>Abrir el plano de puertas de una instalación (.zelsite): sus buses se añaden a la lista</translation>
    </message>
    <message>
        <source>Recent sites</source>
        <translation>Instalaciones recientes</translation>
    </message>
    <message>
        <source>Open one of the site plans opened or saved before</source>
        <translation>Abrir uno de los planos de instalación abiertos o guardados antes</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Guardar plano</translation>
    </message>
    <message>
        <source>Write the plan with the changes made here; nothing is written before</source>
        <translation>Escribir el plano con los cambios hechos aquí; antes no se escribe nada</translation>
    </message>
    <message>
        <source>Import door schedule…</source>
        <translation>Importar lista de puertas…</translation>
    </message>
    <message>
        <source>Make the plan&apos;s doors from a door schedule saved as CSV</source>
        <translation>Crear las puertas del plano a partir de una lista de puertas guardada como CSV</translation>
    </message>
    <message>
        <source>No plan</source>
        <translation>Sin plano</translation>
    </message>
    <message>
        <source>Adopt as door…</source>
        <translation>Adoptar como puerta…</translation>
    </message>
    <message>
        <source>Plan a door at the selected unplanned reader&apos;s number</source>
        <translation>Prever una puerta en el número del lector no previsto seleccionado</translation>
    </message>
    <message>
        <source>Move door…</source>
        <translation>Mover puerta…</translation>
    </message>
    <message>
        <source>Plan the selected door at the number its reader really has</source>
        <translation>Prever la puerta seleccionada en el número que su lector tiene realmente</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Puerta</translation>
    </message>
    <message>
        <source>Bus and number</source>
        <translation>Bus y número</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Main entrance 2.01</source>
        <translation>Entrada principal 2.01</translation>
    </message>
    <message>
        <source>Riser A, 255</source>
        <translation>Montante A, 255</translation>
    </message>
    <message>
        <source>Open a plan or import a door schedule to see the site&apos;s doors</source>
        <translation>Abra un plano o importe una lista de puertas para ver las puertas de la instalación</translation>
    </message>
    <message>
        <source>On the map: &lt;span style=&quot;background-color:%1&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; a door whose reader does not answer, &lt;span style=&quot;color:%2&quot;&gt;&amp;#9698;&lt;/span&gt; a reader no door is planned for</source>
        <translation>En el mapa: &lt;span style=&quot;background-color:%1&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; una puerta cuyo lector no responde, &lt;span style=&quot;color:%2&quot;&gt;&amp;#9698;&lt;/span&gt; un lector para el que no hay puerta prevista</translation>
    </message>
    <message>
        <source>reader %1</source>
        <translation>lector %1</translation>
    </message>
</context>
<context>
    <name>zel::PortsDialog</name>
    <message>
        <source>Automatic: /dev/ttyUSB%1 when present, else /dev/ttyS%1</source>
        <translation>Automático: /dev/ttyUSB%1 si está presente, si no /dev/ttyS%1</translation>
    </message>
    <message>
        <source>Serial ports</source>
        <translation>Puertos serie</translation>
    </message>
    <message>
        <source>The serial ports of this machine. Choose the device that COM1 and COM2 stand for; an adapter with a stable name is remembered by it, so the choice survives plugging it in elsewhere.</source>
        <translation>Los puertos serie de esta máquina. Elija el dispositivo que representan COM1 y COM2; un adaptador con nombre estable se recuerda por él, así la elección se mantiene al conectarlo en otro sitio.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Stable name</source>
        <translation>Nombre estable</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Controlador</translation>
    </message>
    <message>
        <source>USB id</source>
        <translation>ID USB</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Serial no.</source>
        <translation>N.º de serie</translation>
    </message>
    <message>
        <source>COM%1 stands for</source>
        <translation>COM%1 representa</translation>
    </message>
    <message>
        <source>$ZEL_COM%1 is set to %2: COM%1 uses it, whatever is chosen here.</source>
        <translation>$ZEL_COM%1 vale %2: COM%1 lo usa, se elija lo que se elija aquí.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 (not plugged in)</source>
        <translation>%1 (no conectado)</translation>
    </message>
    <message>
        <source>%1 — fix: %2</source>
        <translation>%1 — solución: %2</translation>
    </message>
</context>
<context>
    <name>zel::ProfileEditor</name>
    <message>
        <source>Setting</source>
        <translation>Ajuste</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Rango</translation>
    </message>
    <message>
        <source>Profile&apos;s value</source>
        <translation>Valor del perfil</translation>
    </message>
    <message>
        <source>Reader&apos;s value</source>
        <translation>Valor del lector</translation>
    </message>
    <message>
        <source>as each reader has it</source>
        <translation>como lo tiene cada lector</translation>
    </message>
    <message>
        <source>%1: %2; empty leaves it as each reader has it</source>
        <translation>%1: %2; vacío lo deja como lo tiene cada lector</translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation>%1 admite %2</translation>
    </message>
    <message>
        <source>Save profile…</source>
        <translation>Guardar perfil…</translation>
    </message>
    <message>
        <source>Save the edited profile as a file (</source>
        <translation>Guardar el perfil editado como archivo (</translation>
    </message>
    <message>
        <source>%1 %2 is outside %3</source>
        <translation>%1 %2 está fuera de %3</translation>
    </message>
    <message>
        <source>&apos;s value</source>
        <translation>: valor</translation>
    </message>
    <message>
        <source>(no plan)</source>
        <translation>(sin plano)</translation>
    </message>
    <message>
        <source>The plan&apos;s group whose profile is edited; its doors&apos; readers are counted</source>
        <translation>El grupo del plano cuyo perfil se edita; se cuentan los lectores de sus puertas</translation>
    </message>
    <message>
        <source>&amp;Group:</source>
        <translation>&amp;Grupo:</translation>
    </message>
</context>
<context>
    <name>zel::ReaderPanel</name>
    <message>
        <source>Reader Info.</source>
        <translation>Info. lector</translation>
    </message>
    <message>
        <source>Src. Reader No.</source>
        <translation>N.º lector orig.</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Reader No</source>
        <translation>N.º lector</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Asignar</translation>
    </message>
    <message>
        <source>Read Parameter</source>
        <translation>Leer parámetros</translation>
    </message>
    <message>
        <source>Write Parameter</source>
        <translation>Escribir parámetros</translation>
    </message>
    <message>
        <source>Finger Scan</source>
        <translation>Escaneo de huella</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Por defecto</translation>
    </message>
</context>
<context>
    <name>zel::ScheduleImportDialog</name>
    <message>
        <source>(not in the schedule)</source>
        <translation>(no está en la lista)</translation>
    </message>
    <message>
        <source>Import door schedule</source>
        <translation>Importar lista de puertas</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>The first rows of %1, and the column each of the plan&apos;s fields is taken from:</source>
        <translation>Las primeras filas de %1 y la columna de la que se toma cada campo del plano:</translation>
    </message>
</context>
<context>
    <name>zel::SearchProgress</name>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Searching %1 (%2-%3) · found %4 · about %5 left</source>
        <translation>Buscando %1 (%2-%3) · %4 encontrado(s) · quedan unos %5</translation>
    </message>
</context>
<context>
    <name>zel::SiteHistory</name>
    <message>
        <source>Site journal</source>
        <translation>Registro de la instalación</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Started (UTC)</source>
        <translation>Inicio (UTC)</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operación</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Por</translation>
    </message>
    <message>
        <source>Buses</source>
        <translation>Buses</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Lectores</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Undone by</source>
        <translation>Deshecho por</translation>
    </message>
    <message>
        <source>Undo back to this entry…</source>
        <translation>Deshacer hasta esta entrada…</translation>
    </message>
    <message>
        <source>Take back this operation and every later one, newest first</source>
        <translation>Deshacer esta operación y todas las posteriores, la más reciente primero</translation>
    </message>
    <message>
        <source>The journal cannot be read: </source>
        <translation>No se puede leer el registro: </translation>
    </message>
    <message>
        <source>%1 reader %2%3: %4</source>
        <translation>%1 lector %2%3: %4</translation>
    </message>
    <message>
        <source> …</source>
        <translation> …</translation>
    </message>
</context>
<context>
    <name>zel::SiteModel</name>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Puerta</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Door state</source>
        <translation>Estado de la puerta</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Round trip</source>
        <translation>Ida y vuelta</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Enlace</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Diferencias</translation>
    </message>
    <message>
        <source>written since (journal entry %1): read it again</source>
        <translation>escrito desde entonces (entrada del registro %1): vuelva a leerlo</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>hace %1 s</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>hace %1 min</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>hace %1 h</translation>
    </message>
    <message>
        <source>%1 % lost</source>
        <translation>%1 % perdido</translation>
    </message>
    <message>
        <source>, p95 %1 ms</source>
        <translation>, p95 %1 ms</translation>
    </message>
</context>
<context>
    <name>zel::SiteView</name>
    <message>
        <source>Line check…</source>
        <translation>Comprobación de línea…</translation>
    </message>
    <message>
        <source>Find the speed and format the bus&apos;s readers answer at: tries 1200 to 115200 baud as 8N2, 8N1, 8E1 and 8O1 with the numbers given, then puts the line back to 9600 8N2 (a serial port or rfc2217:// only)</source>
        <translation>Encontrar la velocidad y el formato en que responden los lectores del bus: prueba de 1200 a 115200 baudios como 8N2, 8N1, 8E1 y 8O1 con los números dados, y después devuelve la línea a 9600 8N2 (solo un puerto serie o rfc2217://)</translation>
    </message>
    <message>
        <source>Line check</source>
        <translation>Comprobación de línea</translation>
    </message>
    <message>
        <source> refused: a job is running</source>
        <translation> rechazada: hay un trabajo en curso</translation>
    </message>
    <message>
        <source> refused: choose a bus in the list</source>
        <translation> rechazada: elija un bus de la lista</translation>
    </message>
    <message>
        <source> refused: </source>
        <translation> rechazada: </translation>
    </message>
    <message>
        <source> refused: give at most %1 numbers (each is probed at all %2 settings)</source>
        <translation> rechazada: indique como máximo %1 números (cada uno se sondea con los %2 ajustes)</translation>
    </message>
    <message>
        <source>Line check of %1: %2 settings, numbers %3</source>
        <translation>Comprobación de línea de %1: %2 ajustes, números %3</translation>
    </message>
    <message>
        <source>Line check of %1: </source>
        <translation>Comprobación de línea de %1: </translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Instalación</translation>
    </message>
    <message>
        <source>999.9 ms</source>
        <translation>999,9 ms</translation>
    </message>
    <message>
        <source>mismatch: VERIFY_QUALITY</source>
        <translation>discrepancia: VERIFY_QUALITY</translation>
    </message>
    <message>
        <source>59 min ago</source>
        <translation>hace 59 min</translation>
    </message>
    <message>
        <source>2.5 % lost, p95 99.9 ms</source>
        <translation>2,5 % perdido, p95 99,9 ms</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Ajuste</translation>
    </message>
    <message>
        <source>Reader&apos;s value</source>
        <translation>Valor del lector</translation>
    </message>
    <message>
        <source>Profile&apos;s value</source>
        <translation>Valor del perfil</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Diferencias</translation>
    </message>
    <message>
        <source>Link health</source>
        <translation>Salud del enlace</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Vigilar</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Link quality</source>
        <translation>Calidad del enlace</translation>
    </message>
    <message>
        <source>What the map&apos;s colours show: each reader&apos;s last outcome, or its link&apos;s quality from the last health check</source>
        <translation>Lo que muestran los colores del mapa: el último resultado de cada lector, o la calidad de su enlace en la última comprobación</translation>
    </message>
    <message>
        <source>COM1, /dev/ttyUSB0, host:port or host,port</source>
        <translation>COM1, /dev/ttyUSB0, host:puerto o host,puerto</translation>
    </message>
    <message>
        <source>A bus to add: a serial port, or a TCP converter&apos;s host:port or host,port (Enter adds it)</source>
        <translation>Un bus que añadir: un puerto serie, o el host:puerto o host,puerto de un convertidor TCP (Intro lo añade)</translation>
    </message>
    <message>
        <source>Add bus</source>
        <translation>Añadir bus</translation>
    </message>
    <message>
        <source>Add the bus typed beside it</source>
        <translation>Añadir el bus escrito al lado</translation>
    </message>
    <message>
        <source>Remove bus</source>
        <translation>Quitar bus</translation>
    </message>
    <message>
        <source>Take the bus selected in the list out of the view</source>
        <translation>Quitar de la vista el bus seleccionado en la lista</translation>
    </message>
    <message>
        <source>The buses a scan, an apply and the report cover; the map shows the one selected here, and renumbering, undo and restore work on it</source>
        <translation>Los buses que abarcan un escaneo, una aplicación y el informe; el mapa muestra el seleccionado aquí, y renumerar, deshacer y restaurar actúan sobre él</translation>
    </message>
    <message>
        <source>Reader numbers: 3, 1-10,20 or all</source>
        <translation>Números de lector: 3, 1-10,20 o all</translation>
    </message>
    <message>
        <source>KR300T and KR300/KR500</source>
        <translation>KR300T y KR300/KR500</translation>
    </message>
    <message>
        <source>fast default</source>
        <translation>rápido por defecto</translation>
    </message>
    <message>
        <source>Each probe&apos;s limit in ms; empty: the scan&apos;s fast default, which follows the line and the slowest reader seen</source>
        <translation>El límite de cada sondeo en ms; vacío: el valor rápido por defecto del escaneo, que sigue a la línea y al lector más lento visto</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>Scan the numbers on every bus, then read the readers found</source>
        <translation>Sondear los números en cada bus y luego leer los lectores encontrados</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop the job on every bus after the reader it is on</source>
        <translation>Detener el trabajo en cada bus tras el lector actual</translation>
    </message>
    <message>
        <source>255 of 255, 255 readers found, about 9999 s left</source>
        <translation>255 de 255, 255 lectores encontrados, quedan unos 9999 s</translation>
    </message>
    <message>
        <source>&amp;Bus:</source>
        <translation>&amp;Bus:</translation>
    </message>
    <message>
        <source>&amp;Numbers:</source>
        <translation>&amp;Números:</translation>
    </message>
    <message>
        <source>&amp;Limit (ms):</source>
        <translation>&amp;Límite (ms):</translation>
    </message>
    <message>
        <source>Load profile…</source>
        <translation>Cargar perfil…</translation>
    </message>
    <message>
        <source>Load a profile file</source>
        <translation>Cargar un archivo de perfil</translation>
    </message>
    <message>
        <source>Take from reader</source>
        <translation>Tomar del lector</translation>
    </message>
    <message>
        <source>Take the profile from the selected reader, as it holds it now</source>
        <translation>Tomar el perfil del lector seleccionado, tal como lo tiene ahora</translation>
    </message>
    <message>
        <source>A&amp;dvanced settings</source>
        <translation>Ajustes a&amp;vanzados</translation>
    </message>
    <message>
        <source>The five advanced settings too (Alt+D)</source>
        <translation>También los cinco ajustes avanzados (Alt+V)</translation>
    </message>
    <message>
        <source>Include e&amp;xposure</source>
        <translation>Incluir e&amp;xposición</translation>
    </message>
    <message>
        <source>EXP_BRIGHTNESS and EXP_GAIN are each reader&apos;s own auto-exposure result; left alone unless ticked (Alt+X)</source>
        <translation>EXP_BRIGHTNESS y EXP_GAIN son el resultado de exposición automática propio de cada lector; se dejan como están salvo si se marca (Alt+X)</translation>
    </message>
    <message>
        <source>No profile</source>
        <translation>Sin perfil</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Cargar perfil</translation>
    </message>
    <message>
        <source>Profiles (*.json);;All files (*)</source>
        <translation>Perfiles (*.json);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Apply to selection…</source>
        <translation>Aplicar a la selección…</translation>
    </message>
    <message>
        <source>Write the profile&apos;s changes to the selected readers, asked first</source>
        <translation>Escribir los cambios del perfil en los lectores seleccionados, tras preguntar</translation>
    </message>
    <message>
        <source>Undo last operation</source>
        <translation>Deshacer la última operación</translation>
    </message>
    <message>
        <source>Take back the journal&apos;s last operation that wrote readers, asked first</source>
        <translation>Deshacer la última operación del registro que escribió en lectores, tras preguntar</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Historial…</translation>
    </message>
    <message>
        <source>Every operation the journal holds, from either face; go back to one</source>
        <translation>Cada operación del registro, desde la ventana o zelctl; volver a una</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurar…</translation>
    </message>
    <message>
        <source>Restore a backup file onto the bus the map shows, asked first</source>
        <translation>Restaurar un archivo de copia en el bus que muestra el mapa, tras preguntar</translation>
    </message>
    <message>
        <source>Renumber…</source>
        <translation>Renumerar…</translation>
    </message>
    <message>
        <source>Give the selected reader a new number</source>
        <translation>Dar un número nuevo al lector seleccionado</translation>
    </message>
    <message>
        <source>Assign numbers…</source>
        <translation>Asignar números…</translation>
    </message>
    <message>
        <source>Number new readers that all arrive at one number, one at a time</source>
        <translation>Numerar uno a uno lectores nuevos que llegan todos con el mismo número</translation>
    </message>
    <message>
        <source>Save report…</source>
        <translation>Guardar informe…</translation>
    </message>
    <message>
        <source>Save the report of every bus: JSON, CSV, HTML or PDF by the extension</source>
        <translation>Guardar el informe de cada bus: JSON, CSV, HTML o PDF según la extensión</translation>
    </message>
    <message>
        <source>site name</source>
        <translation>nombre de la instalación</translation>
    </message>
    <message>
        <source>Health…</source>
        <translation>Salud…</translation>
    </message>
    <message>
        <source>Probe the selected readers round by round and judge each link, with the cause and a fix</source>
        <translation>Sondear los lectores seleccionados ronda a ronda y juzgar cada enlace, con la causa y una solución</translation>
    </message>
    <message>
        <source>Probe the selected readers once a round until stopped, with live counters and a plot: move a cable and see the effect</source>
        <translation>Sondear los lectores seleccionados una vez por ronda hasta detenerlo, con contadores en vivo y una gráfica: mueva un cable y vea el efecto</translation>
    </message>
    <message>
        <source>S&amp;ite:</source>
        <translation>Inst&amp;alación:</translation>
    </message>
    <message>
        <source>O&amp;perator:</source>
        <translation>O&amp;perador:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Stopping; the window closes when the current reader is done</source>
        <translation>Deteniendo; la ventana se cierra cuando termine el lector actual</translation>
    </message>
    <message>
        <source>Value sent</source>
        <translation>Valor enviado</translation>
    </message>
    <message>
        <source>%1 (bytes %2-%3)</source>
        <translation>%1 (bytes %2-%3)</translation>
    </message>
    <message>
        <source>The profile was refused: </source>
        <translation>El perfil fue rechazado: </translation>
    </message>
    <message>
        <source>Profile: %1 (%2 settings, SHA-256 %3…)</source>
        <translation>Perfil: %1 (%2 ajustes, SHA-256 %3…)</translation>
    </message>
    <message>
        <source>Profile loaded: </source>
        <translation>Perfil cargado: </translation>
    </message>
    <message>
        <source>Take a profile from one reader: select it first</source>
        <translation>Tomar un perfil de un lector: selecciónelo primero</translation>
    </message>
    <message>
        <source>Take profile from </source>
        <translation>Tomar perfil de </translation>
    </message>
    <message>
        <source>it does not answer</source>
        <translation>no responde</translation>
    </message>
    <message>
        <source>; no profile taken</source>
        <translation>; no se tomó perfil</translation>
    </message>
    <message>
        <source>Left out of the profile: </source>
        <translation>Fuera del perfil: </translation>
    </message>
    <message>
        <source>Profile: taken from %1 (%2 settings)</source>
        <translation>Perfil: tomado de %1 (%2 ajustes)</translation>
    </message>
    <message>
        <source>Profile taken from </source>
        <translation>Perfil tomado de </translation>
    </message>
    <message>
        <source> as it holds it now</source>
        <translation> tal como lo tiene ahora</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Reports (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV (*.csv)</source>
        <translation>Informes (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>Report not saved: </source>
        <translation>Informe no guardado: </translation>
    </message>
    <message>
        <source>The report was not saved: </source>
        <translation>El informe no se guardó: </translation>
    </message>
    <message>
        <source>The report&apos;s operations are not all in it: </source>
        <translation>No están todas las operaciones del informe: </translation>
    </message>
    <message>
        <source>Report saved: </source>
        <translation>Informe guardado: </translation>
    </message>
    <message>
        <source>The reader goes to the main window once the job has ended</source>
        <translation>El lector pasa a la ventana principal cuando termine el trabajo</translation>
    </message>
    <message>
        <source>Add bus refused: the site view is working</source>
        <translation>Añadir bus rechazado: la vista de la instalación está trabajando</translation>
    </message>
    <message>
        <source>No bus: </source>
        <translation>Sin bus: </translation>
    </message>
    <message>
        <source>No bus</source>
        <translation>Sin bus</translation>
    </message>
    <message>
        <source>Bus map of </source>
        <translation>Mapa del bus </translation>
    </message>
    <message>
        <source>The main window is connected to %1. Disconnect it there and go on?</source>
        <translation>La ventana principal está conectada a %1. ¿Desconectarla allí y seguir?</translation>
    </message>
    <message>
        <source> refused: the main window is connected to </source>
        <translation> rechazado: la ventana principal está conectada a </translation>
    </message>
    <message>
        <source>; disconnect it there first</source>
        <translation>; desconéctela allí primero</translation>
    </message>
    <message>
        <source> refused: the site view is already working</source>
        <translation> rechazado: la vista de la instalación ya está trabajando</translation>
    </message>
    <message>
        <source> refused: the main window is in a reader operation; try again when it has finished</source>
        <translation> rechazado: la ventana principal está en una operación de lector; vuelva a intentarlo cuando termine</translation>
    </message>
    <message>
        <source> refused: add a bus first</source>
        <translation> rechazado: añada primero un bus</translation>
    </message>
    <message>
        <source> on </source>
        <translation> en </translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>, edited</source>
        <translation>, editado</translation>
    </message>
    <message>
        <source>Profile: %1 (%2 settings)</source>
        <translation>Perfil: %1 (%2 ajustes)</translation>
    </message>
    <message>
        <source>edited here</source>
        <translation>editado aquí</translation>
    </message>
    <message>
        <source>No setting given: an apply would change nothing</source>
        <translation>Ningún ajuste indicado: aplicar no cambiaría nada</translation>
    </message>
    <message>
        <source>Nothing would be sent until every value is in range</source>
        <translation>No se enviaría nada hasta que cada valor esté en su rango</translation>
    </message>
    <message>
        <source>No readers yet: scan to see which would change</source>
        <translation>Aún no hay lectores: escanee para ver cuáles cambiarían</translation>
    </message>
    <message>
        <source>%1 of %2 readers would change</source>
        <translation>Cambiarían %1 de %2 lectores</translation>
    </message>
    <message>
        <source>%1 of the %2 selected readers would change</source>
        <translation>Cambiarían %1 de los %2 lectores seleccionados</translation>
    </message>
    <message>
        <source>; %1 to be read again first</source>
        <translation>; %1 por leer de nuevo primero</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Guardar perfil</translation>
    </message>
    <message>
        <source>Profile not saved: </source>
        <translation>Perfil no guardado: </translation>
    </message>
    <message>
        <source>Profile saved: </source>
        <translation>Perfil guardado: </translation>
    </message>
    <message>
        <source>Buses used last, most recent first</source>
        <translation>Buses usados por último, los más recientes primero</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Salud</translation>
    </message>
    <message>
        <source>Health: </source>
        <translation>Salud: </translation>
    </message>
    <message>
        <source>nothing checked</source>
        <translation>nada comprobado</translation>
    </message>
    <message>
        <source> (stopped)</source>
        <translation> (detenido)</translation>
    </message>
    <message>
        <source>Health of </source>
        <translation>Salud de </translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Health check</source>
        <translation>Comprobación de salud</translation>
    </message>
    <message>
        <source>Read the parameter block too (finds marginal lines)</source>
        <translation>Leer también el bloque de parámetros (encuentra líneas al límite)</translation>
    </message>
    <message>
        <source>Probes %1 reader(s) round by round on every bus at once and judges each link: losses, checksums, round trips, several readers at one number.</source>
        <translation>Sondea %1 lector(es) ronda a ronda en todos los buses a la vez y juzga cada enlace: pérdidas, sumas de comprobación, idas y vueltas, varios lectores en un número.</translation>
    </message>
    <message>
        <source>Rounds:</source>
        <translation>Rondas:</translation>
    </message>
    <message>
        <source>Site plans (*.zelsite);;All files (*)</source>
        <translation>Planos de instalación (*.zelsite);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Puertas</translation>
    </message>
    <message>
        <source>The plan&apos;s changes were not saved</source>
        <translation>Los cambios del plano no se guardaron</translation>
    </message>
    <message>
        <source>A plan opens once the job has ended</source>
        <translation>Un plano se abre cuando termine el trabajo</translation>
    </message>
    <message>
        <source>Open plan</source>
        <translation>Abrir plano</translation>
    </message>
    <message>
        <source>The plan was refused: </source>
        <translation>El plano fue rechazado: </translation>
    </message>
    <message>
        <source>A door schedule is imported once the job has ended</source>
        <translation>Una lista de puertas se importa cuando termine el trabajo</translation>
    </message>
    <message>
        <source>The door schedule was refused: </source>
        <translation>La lista de puertas fue rechazada: </translation>
    </message>
    <message>
        <source>Import door schedule</source>
        <translation>Importar lista de puertas</translation>
    </message>
    <message>
        <source>The plan was not saved: </source>
        <translation>El plano no se guardó: </translation>
    </message>
    <message>
        <source>Plan saved: </source>
        <translation>Plano guardado: </translation>
    </message>
    <message>
        <source> is none of the plan&apos;s buses</source>
        <translation> no es ninguno de los buses del plano</translation>
    </message>
    <message>
        <source>Adopt as door</source>
        <translation>Adoptar como puerta</translation>
    </message>
    <message>
        <source>The reader was not adopted: </source>
        <translation>El lector no fue adoptado: </translation>
    </message>
    <message>
        <source>Move door</source>
        <translation>Mover puerta</translation>
    </message>
    <message>
        <source>The door was not moved: </source>
        <translation>La puerta no se movió: </translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Guardar plano</translation>
    </message>
    <message>
        <source>Door schedules (*.csv);;All files (*)</source>
        <translation>Listas de puertas (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>No plan</source>
        <translation>Sin plano</translation>
    </message>
    <message>
        <source>The doors&apos; states cannot see the journal: </source>
        <translation>Los estados de las puertas no pueden ver el registro: </translation>
    </message>
    <message>
        <source>Plan: </source>
        <translation>Plano: </translation>
    </message>
    <message>
        <source> (changed, not saved)</source>
        <translation> (cambiado, sin guardar)</translation>
    </message>
    <message>
        <source>Renumber</source>
        <translation>Renumerar</translation>
    </message>
    <message>
        <source>New number for reader </source>
        <translation>Número nuevo para el lector </translation>
    </message>
    <message>
        <source>Renumber </source>
        <translation>Renumerar </translation>
    </message>
    <message>
        <source> to </source>
        <translation> a </translation>
    </message>
    <message>
        <source>Reader </source>
        <translation>Lector </translation>
    </message>
    <message>
        <source> renumbered to </source>
        <translation> renumerado a </translation>
    </message>
    <message>
        <source>Renumbering refused: </source>
        <translation>Renumeración rechazada: </translation>
    </message>
    <message>
        <source>Renumbering failed: reader </source>
        <translation>Falló la renumeración: el lector </translation>
    </message>
    <message>
        <source> does not answer</source>
        <translation> no responde</translation>
    </message>
    <message>
        <source>Renumbering failed: </source>
        <translation>Falló la renumeración: </translation>
    </message>
    <message>
        <source>Assign: every number of the list has a reader</source>
        <translation>Asignar: cada número de la lista tiene un lector</translation>
    </message>
    <message>
        <source>Assign from </source>
        <translation>Asignar desde </translation>
    </message>
    <message>
        <source>Assign: nothing answers at </source>
        <translation>Asignar: nada responde en </translation>
    </message>
    <message>
        <source>; connect the next reader and press Next reader</source>
        <translation>; conecte el siguiente lector y pulse Siguiente lector</translation>
    </message>
    <message>
        <source>Assign: the reader from </source>
        <translation>Asignar: el lector de </translation>
    </message>
    <message>
        <source> is now </source>
        <translation> es ahora </translation>
    </message>
    <message>
        <source>Assign refused: </source>
        <translation>Asignación rechazada: </translation>
    </message>
    <message>
        <source>Assign: renumbering to </source>
        <translation>Asignar: la renumeración a </translation>
    </message>
    <message>
        <source> failed: </source>
        <translation> falló: </translation>
    </message>
    <message>
        <source>Assign numbers</source>
        <translation>Asignar números</translation>
    </message>
    <message>
        <source>Connect one new reader at a time, then press Next reader.</source>
        <translation>Conecte un lector nuevo cada vez y pulse Siguiente lector.</translation>
    </message>
    <message>
        <source>Next reader</source>
        <translation>Siguiente lector</translation>
    </message>
    <message>
        <source>Shipped at:</source>
        <translation>De fábrica:</translation>
    </message>
    <message>
        <source>Numbers to give:</source>
        <translation>Números que dar:</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Trabajando…</translation>
    </message>
    <message>
        <source>Undo refused: </source>
        <translation>Deshacer rechazado: </translation>
    </message>
    <message>
        <source>Nothing to undo: </source>
        <translation>Nada que deshacer: </translation>
    </message>
    <message>
        <source>journal entry %1</source>
        <translation>entrada del registro %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>The backup was refused: </source>
        <translation>La copia fue rechazada: </translation>
    </message>
    <message>
        <source>Restore refused: </source>
        <translation>Restauración rechazada: </translation>
    </message>
    <message>
        <source>Restore refused: add a bus first</source>
        <translation>Restauración rechazada: añada primero un bus</translation>
    </message>
    <message>
        <source>Restore a backup</source>
        <translation>Restaurar una copia</translation>
    </message>
    <message>
        <source>Backups (*.json);;All files (*)</source>
        <translation>Copias (*.json);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>journal entry %1 (%2 of %3)</source>
        <translation>entrada del registro %1 (%2 de %3)</translation>
    </message>
    <message>
        <source>Nothing to undo back to journal entry %1</source>
        <translation>Nada que deshacer hasta la entrada del registro %1</translation>
    </message>
    <message>
        <source>Take back %1 operation(s), newest first, each reader read back to verify?</source>
        <translation>¿Deshacer %1 operación(es), la más reciente primero, releyendo cada lector para verificar?</translation>
    </message>
    <message>
        <source>Undo cancelled</source>
        <translation>Deshacer cancelado</translation>
    </message>
    <message>
        <source>journal entries %1 back to %2</source>
        <translation>entradas del registro %1 hasta %2</translation>
    </message>
    <message>
        <source>History: </source>
        <translation>Historial: </translation>
    </message>
    <message>
        <source>Watch refused: scan first, then select the readers to watch</source>
        <translation>Vigilancia rechazada: escanee primero y luego seleccione los lectores que vigilar</translation>
    </message>
    <message>
        <source>%1: %2 of %3, %4 readers found</source>
        <translation>%1: %2 de %3, %4 lectores encontrados</translation>
    </message>
    <message>
        <source>recording %1 of %2 in the journal</source>
        <translation>anotando %1 de %2 en el registro</translation>
    </message>
    <message>
        <source>: working</source>
        <translation>: trabajando</translation>
    </message>
    <message>
        <source>%1 of %2, %3 readers found, about %4 s left</source>
        <translation>%1 de %2, %3 lectores encontrados, quedan unos %4 s</translation>
    </message>
    <message>
        <source>Scan refused: </source>
        <translation>Escaneo rechazado: </translation>
    </message>
    <message>
        <source>Scan refused: the limit must be 1 to %1 ms, or empty for the fast default</source>
        <translation>Escaneo rechazado: el límite debe ser de 1 a %1 ms, o vacío para el valor rápido por defecto</translation>
    </message>
    <message>
        <source>Scan: %1 of %2 numbers probed, %3 readers found</source>
        <translation>Escaneo: %1 de %2 números sondeados, %3 lectores encontrados</translation>
    </message>
    <message>
        <source> on %1 buses</source>
        <translation> en %1 buses</translation>
    </message>
    <message>
        <source> lost (</source>
        <translation> perdido (</translation>
    </message>
    <message>
        <source>Apply refused: load or take a profile and select readers first</source>
        <translation>Aplicación rechazada: cargue o tome primero un perfil y seleccione lectores</translation>
    </message>
    <message>
        <source>Apply refused: </source>
        <translation>Aplicación rechazada: </translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>The profile&apos;s </source>
        <translation>Los valores del perfil </translation>
    </message>
    <message>
        <source> left alone: each reader keeps its own auto-exposure result</source>
        <translation> se dejan como están: cada lector conserva su propio resultado de exposición automática</translation>
    </message>
    <message>
        <source>Write the profile to %1 reader(s)%2, each read back to verify?</source>
        <translation>¿Escribir el perfil en %1 lector(es)%2, releyendo cada uno para verificar?</translation>
    </message>
    <message>
        <source>Restore %1 reader(s) from %2, each read back to verify?</source>
        <translation>¿Restaurar %1 lector(es) desde %2, releyendo cada uno para verificar?</translation>
    </message>
    <message>
        <source>
… and %1 more</source>
        <translation>
… y %1 más</translation>
    </message>
    <message>
        <source> cancelled</source>
        <translation> cancelado</translation>
    </message>
    <message>
        <source>Renumbering refused: the reader is at %1 already</source>
        <translation>Renumeración rechazada: el lector ya está en %1</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>operador</translation>
    </message>
    <message>
        <source>The language the saved report is written in</source>
        <translation>El idioma en que se escribe el informe guardado</translation>
    </message>
    <message>
        <source>Report language</source>
        <translation>Idioma del informe</translation>
    </message>
    <message>
        <source>%1 refused: open a plan first</source>
        <translation>%1 rechazado: abra primero un plano</translation>
    </message>
    <message>
        <source>%1 refused: bus &apos;%2&apos;: %3</source>
        <translation>%1 rechazado: bus &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>%1 refused: bus &apos;%2&apos; (%3) cannot be added</source>
        <translation>%1 rechazado: el bus &apos;%2&apos; (%3) no se puede añadir</translation>
    </message>
    <message>
        <source>Apply by plan</source>
        <translation>Aplicar según el plano</translation>
    </message>
    <message>
        <source>%1 refused: the site view is already working</source>
        <translation>%1 rechazado: la vista de la instalación ya está trabajando</translation>
    </message>
    <message>
        <source>%1 refused: %2</source>
        <translation>%1 rechazado: %2</translation>
    </message>
    <message>
        <source>Assign by plan</source>
        <translation>Asignar según el plano</translation>
    </message>
    <message>
        <source>%1 refused: no such door in the plan</source>
        <translation>%1 rechazado: esa puerta no está en el plano</translation>
    </message>
    <message>
        <source>%1: nothing answers at %2; connect the reader at %3</source>
        <translation>%1: nada responde en %2; conecte el lector en %3</translation>
    </message>
    <message>
        <source>%1: %2 has its number %3, but not its group&apos;s settings: %4</source>
        <translation>%1: %2 tiene su número %3, pero no los ajustes de su grupo: %4</translation>
    </message>
    <message>
        <source>%1: %2 is done; %3</source>
        <translation>%1: %2 está hecha; %3</translation>
    </message>
    <message>
        <source>%1: %2 is done; every door of the plan has its reader</source>
        <translation>%1: %2 está hecha; cada puerta del plano tiene su lector</translation>
    </message>
    <message>
        <source>Assign door</source>
        <translation>Asignar puerta</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Every door of the plan has its reader.</source>
        <translation>Cada puerta del plano tiene su lector.</translation>
    </message>
    <message>
        <source>Group &apos;%1&apos; holds %2, an advanced setting: clear it first</source>
        <translation>El grupo &apos;%1&apos; contiene %2, un ajuste avanzado: bórrelo primero</translation>
    </message>
    <message>
        <source>Reader %1</source>
        <translation>Lector %1</translation>
    </message>
    <message>
        <source>No reader at a door of group &apos;%1&apos; yet</source>
        <translation>Aún no hay lector en una puerta del grupo &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 of the %2 readers of group &apos;%3&apos; would change</source>
        <translation>%1 de los %2 lectores del grupo &apos;%3&apos; cambiarían</translation>
    </message>
    <message>
        <source>the profile gives no setting a value</source>
        <translation>el perfil no da valor a ningún ajuste</translation>
    </message>
    <message>
        <source>The plan %1 has changes that are not saved. Save them first?</source>
        <translation>El plano %1 tiene cambios sin guardar. ¿Guardarlos primero?</translation>
    </message>
    <message>
        <source>(not saved yet)</source>
        <translation>(aún no guardado)</translation>
    </message>
    <message>
        <source>Plan opened: %1 (%2 doors on %3 bus)</source>
        <translation>Plano abierto: %1 (%2 puertas en %3 bus)</translation>
    </message>
    <message>
        <source>Plan opened: %1 (%2 doors on %3 buses)</source>
        <translation>Plano abierto: %1 (%2 puertas en %3 buses)</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 supera los %2 bytes</translation>
    </message>
    <message>
        <source>Door schedule imported: %1 (%2 doors); Save plan keeps it</source>
        <translation>Lista de puertas importada: %1 (%2 puertas); Guardar plano la conserva</translation>
    </message>
    <message>
        <source>no plan is open</source>
        <translation>no hay ningún plano abierto</translation>
    </message>
    <message>
        <source>The plan has no group for a new door</source>
        <translation>El plano no tiene grupo para una puerta nueva</translation>
    </message>
    <message>
        <source>The reader at %1 on %2 becomes the door (group %3):</source>
        <translation>El lector en %1 de %2 pasa a ser la puerta (grupo %3):</translation>
    </message>
    <message>
        <source>Door &apos;%1&apos; planned at %2 on %3; Save plan keeps it</source>
        <translation>Puerta &apos;%1&apos; prevista en %2 de %3; Guardar plano la conserva</translation>
    </message>
    <message>
        <source>The plan has no door &apos;%1&apos;</source>
        <translation>El plano no tiene la puerta &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Plan door &apos;%1&apos; at %2 on %3 instead of %4?</source>
        <translation>¿Prever la puerta &apos;%1&apos; en %2 de %3 en lugar de %4?</translation>
    </message>
    <message>
        <source>Door &apos;%1&apos; moved from %2 to %3; Save plan keeps it</source>
        <translation>Puerta &apos;%1&apos; movida de %2 a %3; Guardar plano lo conserva</translation>
    </message>
    <message>
        <source>The journal cannot be read (%1): no door counts as verified</source>
        <translation>No se puede leer el registro (%1): ninguna puerta cuenta como verificada</translation>
    </message>
    <message>
        <source>The number door &apos;%1&apos; has on %2:</source>
        <translation>El número que tiene la puerta &apos;%1&apos; en %2:</translation>
    </message>
    <message>
        <source>Plan not saved yet</source>
        <translation>Plano aún no guardado</translation>
    </message>
</context>
<context>
    <name>zel::TfrmMain</name>
    <message>
        <source>Read Parameter Completed</source>
        <translation>Lectura de parámetros completada</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Número no válido</translation>
    </message>
    <message>
        <source>Success !!!</source>
        <translation>¡¡¡Éxito!!!</translation>
    </message>
    <message>
        <source>ZEL Setup</source>
        <translation>ZEL Setup</translation>
    </message>
    <message>
        <source>The site view is still working. Stop it after the current reader and close?

What it has written stays in the journal.</source>
        <translation>La vista de la instalación sigue trabajando. ¿Detenerla tras el lector actual y cerrar?

Lo que ha escrito queda en el registro.</translation>
    </message>
    <message>
        <source>Not opened: %1</source>
        <translation>No abierto: %1</translation>
    </message>
    <message>
        <source>Open %1 ..</source>
        <translation>Abriendo %1 ..</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Guardar mensajes</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Archivos de texto (*.txt);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Log not saved: %1</source>
        <translation>Mensajes no guardados: %1</translation>
    </message>
    <message>
        <source>The log could not be saved: %1</source>
        <translation>No se pudieron guardar los mensajes: %1</translation>
    </message>
    <message>
        <source>Default values on the page, not written yet</source>
        <translation>Valores por defecto en la página, aún sin escribir</translation>
    </message>
    <message>
        <source>Default values on the page (advanced fields left as they are), not written yet</source>
        <translation>Valores por defecto en la página (campos avanzados sin cambios), aún sin escribir</translation>
    </message>
    <message>
        <source>Advanced mode on</source>
        <translation>Modo avanzado activado</translation>
    </message>
    <message>
        <source>Advanced mode off</source>
        <translation>Modo avanzado desactivado</translation>
    </message>
    <message>
        <source>Many readers? Site view… (Ctrl+B)</source>
        <translation>¿Muchos lectores? Vista de la instalación… (Ctrl+B)</translation>
    </message>
    <message>
        <source>Site view (Ctrl+B): many readers, whole buses at once</source>
        <translation>Vista de la instalación (Ctrl+B): muchos lectores, buses enteros a la vez</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>Guardar mensajes…</translation>
    </message>
    <message>
        <source>Serial ports…</source>
        <translation>Puertos serie…</translation>
    </message>
    <message>
        <source>Traffic monitor…</source>
        <translation>Monitor de tráfico…</translation>
    </message>
    <message>
        <source>Site…</source>
        <translation>Instalación…</translation>
    </message>
    <message>
        <source>Site view</source>
        <translation>Vista de la instalación</translation>
    </message>
    <message>
        <source>Link down: %1</source>
        <translation>Enlace caído: %1</translation>
    </message>
    <message>
        <source>The TCP address is written host,port or host:port, as %1</source>
        <translation>La dirección TCP se escribe host,puerto o host:puerto, como %1</translation>
    </message>
    <message>
        <source>, not present</source>
        <translation>, no presente</translation>
    </message>
    <message>
        <source>, set by $ZEL_COM%1</source>
        <translation>, fijado por $ZEL_COM%1</translation>
    </message>
    <message>
        <source>, as chosen under Serial ports…</source>
        <translation>, como se eligió en Puertos serie…</translation>
    </message>
    <message>
        <source>
Will not open: %1
Fix: %2</source>
        <translation>
No se abrirá: %1
Solución: %2</translation>
    </message>
    <message>
        <source>
Right-click: Serial ports…</source>
        <translation>
Clic derecho: Puertos serie…</translation>
    </message>
    <message>
        <source>TCP/IP (TCP): the address beside, host,port; a converter that should be set to 9600 8N2: rfc2217://host:port</source>
        <translation>TCP/IP (TCP): la dirección de al lado, host,puerto; un convertidor que debe ajustarse a 9600 8N2: rfc2217://host:puerto</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>Causa: %1</translation>
    </message>
    <message>
        <source>Fix: %1</source>
        <translation>Solución: %1</translation>
    </message>
    <message>
        <source>Link down: %1, search stopped at [%2]</source>
        <translation>Enlace caído: %1, búsqueda detenida en [%2]</translation>
    </message>
    <message>
        <source>Reader not Found !!</source>
        <translation>¡¡Lector no encontrado!!</translation>
    </message>
    <message>
        <source>Find %1 [%2] !!</source>
        <translation>¡¡Encontrado %1 [%2]!!</translation>
    </message>
    <message>
        <source>Line check… in the site view</source>
        <translation>Comprobación de línea… en la vista de la instalación</translation>
    </message>
    <message>
        <source>Read ZEL Parameter...</source>
        <translation>Leyendo parámetros ZEL...</translation>
    </message>
    <message>
        <source>False !!!</source>
        <translation>¡¡¡Fallo!!!</translation>
    </message>
    <message>
        <source>ZEL Type Error</source>
        <translation>Error de tipo ZEL</translation>
    </message>
    <message>
        <source>[%1] changed since the page was read: </source>
        <translation>[%1] cambiado desde que se leyó la página: </translation>
    </message>
    <message>
        <source>Write Parameter</source>
        <translation>Escribir parámetros</translation>
    </message>
    <message>
        <source>%1.

Write the page over it?</source>
        <translation>%1.

¿Escribir la página encima?</translation>
    </message>
    <message>
        <source>[%1] no Responded !!</source>
        <translation>¡¡[%1] sin respuesta!!</translation>
    </message>
    <message>
        <source>%1 from %2 to %3</source>
        <translation>%1 de %2 a %3</translation>
    </message>
    <message>
        <source>This write changes %1.

Afterwards the reader may no longer answer on this line (at 9600 baud, or without checksums). Write it?</source>
        <translation>Esta escritura cambia %1.

Después el lector puede dejar de responder en esta línea (a 9600 baudios, o sin sumas de comprobación). ¿Escribirla?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> y </translation>
    </message>
    <message>
        <source>Write ZEL Parameter</source>
        <translation>Escribiendo parámetros ZEL</translation>
    </message>
    <message>
        <source>Write cancelled: nothing sent</source>
        <translation>Escritura cancelada: nada enviado</translation>
    </message>
    <message>
        <source>Write Parameter Completed</source>
        <translation>Escritura de parámetros completada</translation>
    </message>
    <message>
        <source>Write Parameter !!</source>
        <translation>¡¡Parámetros escritos!!</translation>
    </message>
    <message>
        <source>Time Out!!</source>
        <translation>¡¡Tiempo agotado!!</translation>
    </message>
    <message>
        <source>Write Parameter Failed !!</source>
        <translation>¡¡Falló la escritura de parámetros!!</translation>
    </message>
    <message>
        <source>Read back failed: %1</source>
        <translation>Falló la relectura: %1</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verificado</translation>
    </message>
    <message>
        <source>Read back: %1</source>
        <translation>Releído: %1</translation>
    </message>
    <message>
        <source>Auto-Exposure ...</source>
        <translation>Exposición automática ...</translation>
    </message>
    <message>
        <source>the site journal cannot record this write: write without a record?

%1</source>
        <translation>el registro de la instalación no puede anotar esta escritura: ¿escribir sin anotación?

%1</translation>
    </message>
    <message>
        <source>Write refused: %1; nothing sent</source>
        <translation>Escritura rechazada: %1; nada enviado</translation>
    </message>
    <message>
        <source>Writing without a record: %1</source>
        <translation>Escritura sin anotación: %1</translation>
    </message>
    <message>
        <source>The journal did not take the write&apos;s outcome: %1</source>
        <translation>El registro no aceptó el resultado de la escritura: %1</translation>
    </message>
    <message>
        <source>[%1] No Responded!!</source>
        <translation>¡¡[%1] Sin respuesta!!</translation>
    </message>
    <message>
        <source>Setting refused: %1; nothing sent</source>
        <translation>Asignación rechazada: %1; nada enviado</translation>
    </message>
    <message>
        <source>[%1] Setting Failed!!</source>
        <translation>¡¡[%1] Falló la asignación!!</translation>
    </message>
    <message>
        <source>The journal did not take the renumbering&apos;s outcome: %1</source>
        <translation>El registro no aceptó el resultado de la renumeración: %1</translation>
    </message>
    <message>
        <source>[%1] is its number already: not renumbered</source>
        <translation>[%1] ya es su número: no renumerado</translation>
    </message>
    <message>
        <source>[%1] already answers: not renumbered</source>
        <translation>[%1] ya responde: no renumerado</translation>
    </message>
    <message>
        <source>Setting Completed!!</source>
        <translation>¡¡Asignación completada!!</translation>
    </message>
    <message>
        <source>[%1] does not answer: renumbering not confirmed</source>
        <translation>[%1] no responde: renumeración no confirmada</translation>
    </message>
    <message>
        <source>[%1] still answers: renumbering not confirmed</source>
        <translation>[%1] aún responde: renumeración no confirmada</translation>
    </message>
    <message>
        <source>Refused: the site view is working on a bus; try again when it has finished</source>
        <translation>Rechazado: la vista de la instalación trabaja en un bus; vuelva a intentarlo cuando termine</translation>
    </message>
    <message>
        <source>Connect to %1 first, then read the reader here</source>
        <translation>Conéctese primero a %1 y luego lea el lector aquí</translation>
    </message>
    <message>
        <source>Reader [%1] from the site view</source>
        <translation>Lector [%1] desde la vista de la instalación</translation>
    </message>
    <message>
        <source>Profiles (*.json);;All files (*)</source>
        <translation>Perfiles (*.json);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Guardar perfil</translation>
    </message>
    <message>
        <source>Save profile: cancelled, nothing saved</source>
        <translation>Guardar perfil: cancelado, nada guardado</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Cargar perfil</translation>
    </message>
    <message>
        <source>Load profile: cancelled, the page is unchanged</source>
        <translation>Cargar perfil: cancelado, la página no cambia</translation>
    </message>
    <message>
        <source>Left out of the profile: %1</source>
        <translation>Fuera del perfil: %1</translation>
    </message>
    <message>
        <source>Profile not saved: %1</source>
        <translation>Perfil no guardado: %1</translation>
    </message>
    <message>
        <source>The profile was not saved: %1</source>
        <translation>El perfil no se guardó: %1</translation>
    </message>
    <message>
        <source>Profile saved: %1, %2 settings%3</source>
        <translation>Perfil guardado: %1, %2 ajustes%3</translation>
    </message>
    <message>
        <source> (EXP_BRIGHTNESS and EXP_GAIN left out)</source>
        <translation> (EXP_BRIGHTNESS y EXP_GAIN omitidos)</translation>
    </message>
    <message>
        <source>Profile refused: %1</source>
        <translation>Perfil rechazado: %1</translation>
    </message>
    <message>
        <source>The profile was refused: %1</source>
        <translation>El perfil fue rechazado: %1</translation>
    </message>
    <message>
        <source>Advanced mode is off; these settings were left as they are: %1</source>
        <translation>El modo avanzado está desactivado; estos ajustes se dejaron como están: %1</translation>
    </message>
    <message>
        <source>Profile loaded: %1, %2 settings on the page, not written yet</source>
        <translation>Perfil cargado: %1, %2 ajustes en la página, aún sin escribir</translation>
    </message>
</context>
<context>
    <name>zel::TrafficModel</name>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Dir</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Comando</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Longitud</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Veredicto</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
</context>
<context>
    <name>zel::TrafficMonitor</name>
    <message>
        <source>Traffic monitor</source>
        <translation>Monitor de tráfico</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>all</source>
        <translation>todos</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>Guardar como…</translation>
    </message>
    <message>
        <source>Reader:</source>
        <translation>Lector:</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Save traffic</source>
        <translation>Guardar el tráfico</translation>
    </message>
    <message>
        <source>Capture files (*.pcap);;CSV files (*.csv);;All files (*)</source>
        <translation>Archivos de captura (*.pcap);;Archivos CSV (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Traffic not saved: </source>
        <translation>Tráfico no guardado: </translation>
    </message>
    <message>
        <source>The traffic could not be saved: </source>
        <translation>No se pudo guardar el tráfico: </translation>
    </message>
</context>
<context>
    <name>zel::WatchPane</name>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Enviados</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Respondidos</translation>
    </message>
    <message>
        <source>Lost %</source>
        <translation>Perdidos %</translation>
    </message>
    <message>
        <source>95 % margin</source>
        <translation>Margen 95 %</translation>
    </message>
    <message>
        <source>Bad sums</source>
        <translation>Sumas erróneas</translation>
    </message>
    <message>
        <source>Garbled</source>
        <translation>Corruptos</translation>
    </message>
    <message>
        <source>RTT last</source>
        <translation>RTT último</translation>
    </message>
    <message>
        <source>RTT median</source>
        <translation>RTT mediana</translation>
    </message>
    <message>
        <source>RTT max</source>
        <translation>RTT máx</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Select readers and press Watch: each is probed once a round until stopped. Move a cable and see the effect.</source>
        <translation>Seleccione lectores y pulse Vigilar: cada uno se sondea una vez por ronda hasta detenerlo. Mueva un cable y vea el efecto.</translation>
    </message>
    <message>
        <source>A round every so often: each reader watched is probed once a round</source>
        <translation>Una ronda cada tanto: cada lector vigilado se sondea una vez por ronda</translation>
    </message>
    <message>
        <source>&amp;Stop watching</source>
        <translation>&amp;Dejar de vigilar</translation>
    </message>
    <message>
        <source>End the watch after the probe in progress (Alt+S; Esc stops any job)</source>
        <translation>Terminar la vigilancia tras el sondeo en curso (Alt+D; Esc detiene cualquier trabajo)</translation>
    </message>
    <message>
        <source>&amp;Every:</source>
        <translation>&amp;Cada:</translation>
    </message>
    <message>
        <source>Watching: the first round is on its way</source>
        <translation>Vigilando: la primera ronda está en camino</translation>
    </message>
</context>
<context>
    <name>zelctl</name>
    <message>
        <source>listening; Ctrl-C ends</source>
        <translation>escuchando; Ctrl-C termina</translation>
    </message>
    <message>
        <source>no serial port found: plug the adapter in</source>
        <translation>no se encontró ningún puerto serie: conecte el adaptador</translation>
    </message>
    <message>
        <source>zelctl doctor -p PORT says what to do about a port that is not OK</source>
        <translation>zelctl doctor -p PORT dice qué hacer con un puerto que no está OK</translation>
    </message>
    <message numerus="yes">
        <source>%n reader(s) found</source>
        <translation>
            <numerusform>%n lector encontrado</numerusform>
            <numerusform>%n lectores encontrados</numerusform>
        </translation>
    </message>
    <message>
        <source>not a terminal: use --yes</source>
        <translation>no es un terminal: use --yes</translation>
    </message>
    <message>
        <source>no command given (see zelctl --help)</source>
        <translation>no se dio ningún comando (véase zelctl --help)</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (see zelctl --help)</source>
        <translation>comando desconocido &apos;%1&apos; (véase zelctl --help)</translation>
    </message>
    <message>
        <source>report written to %1</source>
        <translation>informe escrito en %1</translation>
    </message>
    <message>
        <source> is required</source>
        <translation> es obligatorio</translation>
    </message>
    <message>
        <source>-a: this command works on one reader; give one number</source>
        <translation>-a: esta orden trabaja con un lector; indique un número</translation>
    </message>
    <message>
        <source> given twice with different values (&apos;</source>
        <translation> indicado dos veces con valores distintos (&apos;</translation>
    </message>
    <message>
        <source>&apos; and &apos;</source>
        <translation>&apos; y &apos;</translation>
    </message>
    <message>
        <source>port </source>
        <translation>puerto </translation>
    </message>
    <message>
        <source>-p </source>
        <translation>-p </translation>
    </message>
    <message>
        <source> and -p </source>
        <translation> y -p </translation>
    </message>
    <message>
        <source> are the same bus; give each bus once</source>
        <translation> son el mismo bus; indique cada bus una vez</translation>
    </message>
    <message>
        <source>--format: expected table, hex or jsonl, got &apos;</source>
        <translation>--format: se esperaba table, hex o jsonl, se recibió &apos;</translation>
    </message>
    <message>
        <source>--format: expected table, json, jsonl or csv, got &apos;</source>
        <translation>--format: se esperaba table, json, jsonl o csv, se recibió &apos;</translation>
    </message>
    <message>
        <source>--pcap: give a FILE</source>
        <translation>--pcap: indique un FILE</translation>
    </message>
    <message>
        <source>--progress: expected auto, always or never, got &apos;</source>
        <translation>--progress: se esperaba auto, always o never, se recibió &apos;</translation>
    </message>
    <message>
        <source>--pcap: </source>
        <translation>--pcap: </translation>
    </message>
    <message>
        <source> keeps no capture</source>
        <translation> no guarda captura</translation>
    </message>
    <message>
        <source>-p PORT is required: COMn, a device path or host:port</source>
        <translation>-p PORT es obligatorio: COMn, una ruta de dispositivo o host:puerto</translation>
    </message>
    <message>
        <source> works on one bus; give one -p</source>
        <translation> trabaja con un bus; indique un -p</translation>
    </message>
    <message>
        <source>--model: expected t, std or both, got &apos;</source>
        <translation>--model: se esperaba t, std o both, se recibió &apos;</translation>
    </message>
    <message>
        <source>--line: expected auto, got &apos;</source>
        <translation>--line: se esperaba auto, se recibió &apos;</translation>
    </message>
    <message>
        <source>--timeout: not with --line auto (each setting&apos;s pace sets the wait)</source>
        <translation>--timeout: no con --line auto (el ritmo de cada ajuste fija la espera)</translation>
    </message>
    <message>
        <source>--report-lang: expected one of </source>
        <translation>--report-lang: se esperaba uno de </translation>
    </message>
    <message>
        <source>, got &apos;</source>
        <translation>, se recibió &apos;</translation>
    </message>
    <message>
        <source>: give one </source>
        <translation>: indique un </translation>
    </message>
    <message>
        <source>: unexpected argument &apos;</source>
        <translation>: argumento inesperado &apos;</translation>
    </message>
    <message>
        <source>-o: the extension names the format: .json, .csv, .html or .pdf</source>
        <translation>-o: la extensión nombra el formato: .json, .csv, .html o .pdf</translation>
    </message>
    <message>
        <source>--report: the extension names the format: .json, .csv, .html or .pdf</source>
        <translation>--report: la extensión nombra el formato: .json, .csv, .html o .pdf</translation>
    </message>
    <message>
        <source>--plan: </source>
        <translation>--plan: </translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source> (see zelctl </source>
        <translation> (vea zelctl </translation>
    </message>
    <message>
        <source> --help)</source>
        <translation> --help)</translation>
    </message>
    <message>
        <source>: expected </source>
        <translation>: se esperaba </translation>
    </message>
    <message>
        <source>invalid profile: </source>
        <translation>perfil no válido: </translation>
    </message>
    <message>
        <source> does not answer</source>
        <translation> no responde</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>sin nombre de archivo</translation>
    </message>
    <message>
        <source>no directory </source>
        <translation>no existe el directorio </translation>
    </message>
    <message>
        <source>directory </source>
        <translation>el directorio </translation>
    </message>
    <message>
        <source> is not writable</source>
        <translation> no admite escritura</translation>
    </message>
    <message>
        <source>: cannot write &apos;</source>
        <translation>: no se puede escribir &apos;</translation>
    </message>
    <message>
        <source>&apos; is the </source>
        <translation>&apos; es el archivo </translation>
    </message>
    <message>
        <source> being read; choose another file</source>
        <translation> que se está leyendo; elija otro archivo</translation>
    </message>
    <message>
        <source> and </source>
        <translation> y </translation>
    </message>
    <message>
        <source> name the same file &apos;</source>
        <translation> nombran el mismo archivo &apos;</translation>
    </message>
    <message>
        <source>; going on without a capture</source>
        <translation>; se sigue sin captura</translation>
    </message>
    <message>
        <source>; no capture is kept, the run goes on</source>
        <translation>; no se guarda captura, la ejecución sigue</translation>
    </message>
    <message>
        <source>report: </source>
        <translation>informe: </translation>
    </message>
    <message>
        <source>--plan: the plan&apos;s buses stand in for -p; give one of them</source>
        <translation>--plan: los buses del plan sustituyen a -p; indique solo uno de los dos</translation>
    </message>
    <message>
        <source>the profile&apos;s %1 left alone: each reader keeps its own auto-exposure result (--include-exposure writes them)</source>
        <translation>%1 del perfil sin tocar: cada lector conserva su propio resultado de exposición automática (--include-exposure los escribe)</translation>
    </message>
    <message>
        <source> (dry run: nothing written)</source>
        <translation> (simulación: nada escrito)</translation>
    </message>
    <message>
        <source>no backup file; the journal records the readers all the same, for undo</source>
        <translation>sin archivo de copia; el registro registra los lectores igualmente, para deshacer</translation>
    </message>
    <message>
        <source>give one of them</source>
        <translation>indique uno de ellos</translation>
    </message>
    <message>
        <source>give a FILE</source>
        <translation>indique un ARCHIVO</translation>
    </message>
    <message>
        <source>the plan&apos;s doors stand in for -a; give one of them</source>
        <translation>las puertas del plano sustituyen a -a; indique uno de ellos</translation>
    </message>
    <message>
        <source>the plan&apos;s doors stand in for --numbers; give one of them</source>
        <translation>las puertas del plano sustituyen a --numbers; indique uno de ellos</translation>
    </message>
    <message>
        <source>Enter when it is connected; s skips the door, b goes back, q ends: </source>
        <translation>Intro cuando esté conectado; s omite la puerta, b vuelve atrás, q termina: </translation>
    </message>
    <message>
        <source>the journal cannot be read (%1): every door is walked from the first</source>
        <translation>no se puede leer el registro (%1): se recorren las puertas desde la primera</translation>
    </message>
    <message>
        <source>every door of the plan has its reader</source>
        <translation>cada puerta del plano tiene su lector</translation>
    </message>
    <message>
        <source>%1 of %2 doors have their reader; %3 left</source>
        <translation>%1 de %2 puertas tienen su lector; quedan %3</translation>
    </message>
    <message>
        <source>waiting for readers at %1; connect them one at a time (Ctrl-C ends)</source>
        <translation>esperando lectores en %1; conéctelos de uno en uno (Ctrl-C termina)</translation>
    </message>
    <message>
        <source>%1 doors on %2 buses in %3 groups imported into %4</source>
        <translation>%1 puertas en %2 buses en %3 grupos importadas en %4</translation>
    </message>
    <message>
        <source>--columns and --base are for plan import</source>
        <translation>--columns y --base son para plan import</translation>
    </message>
    <message>
        <source>plan check prints its doors; plan export -o FILE writes them</source>
        <translation>plan check muestra sus puertas; plan export -o ARCHIVO las escribe</translation>
    </message>
    <message>
        <source>the extension names the format: .csv or .xlsx</source>
        <translation>la extensión indica el formato: .csv o .xlsx</translation>
    </message>
    <message>
        <source>%1 has no buses</source>
        <translation>%1 no tiene buses</translation>
    </message>
    <message>
        <source>; the as-built list is in </source>
        <translation>; la lista conforme a obra está en </translation>
    </message>
    <message>
        <source>the journal cannot be opened (%1): no door counts as verified</source>
        <translation>no se puede abrir el registro (%1): ninguna puerta cuenta como verificada</translation>
    </message>
    <message>
        <source>the journal cannot be read (%1): no door counts as verified</source>
        <translation>no se puede leer el registro (%1): ninguna puerta cuenta como verificada</translation>
    </message>
</context>
</TS>
