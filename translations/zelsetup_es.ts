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
</context>
</TS>
