<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Help</name>
    <message>
        <source>About ZEL Setup</source>
        <translation>Über ZEL Setup</translation>
    </message>
    <message>
        <source>&lt;b&gt;ZEL Setup&lt;/b&gt; %1&lt;br&gt;Commissions fingerprint readers of the ZEL family over a serial line or TCP.</source>
        <translation>&lt;b&gt;ZEL Setup&lt;/b&gt; %1&lt;br&gt;Nimmt Fingerabdruckleser der ZEL-Familie über eine serielle Leitung oder TCP in Betrieb.</translation>
    </message>
    <message>
        <source>Installer&apos;s guide</source>
        <translation>Handbuch für Installateure</translation>
    </message>
    <message>
        <source>The installer&apos;s guide is not installed here.</source>
        <translation>Das Handbuch für Installateure ist hier nicht installiert.</translation>
    </message>
    <message>
        <source>About ZEL Setup…</source>
        <translation>Über ZEL Setup…</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>apply a profile to many readers, verified</source>
        <translation>ein Profil auf viele Leser anwenden, verifiziert</translation>
    </message>
    <message>
        <source>number new readers one by one as they are connected</source>
        <translation>neue Leser einzeln nummerieren, so wie sie angeschlossen werden</translation>
    </message>
    <message>
        <source>keep what readers hold, whole, in a file</source>
        <translation>den Inhalt der Leser vollständig in einer Datei sichern</translation>
    </message>
    <message>
        <source>say why a port or address cannot be used, and the fix</source>
        <translation>sagen, warum ein Anschluss oder eine Adresse nicht nutzbar ist, und wie es sich beheben lässt</translation>
    </message>
    <message>
        <source>run a reader&apos;s auto exposure</source>
        <translation>die automatische Belichtung eines Lesers ausführen</translation>
    </message>
    <message>
        <source>judge the link to each reader and each bus, with the reason and a fix</source>
        <translation>die Verbindung zu jedem Leser und jedem Bus beurteilen, mit Ursache und Abhilfe</translation>
    </message>
    <message>
        <source>list the operations the journal holds</source>
        <translation>die Vorgänge im Journal auflisten</translation>
    </message>
    <message>
        <source>print the frames that pass on a bus</source>
        <translation>die Telegramme ausgeben, die über einen Bus laufen</translation>
    </message>
    <message>
        <source>list the serial ports and whether this user can open them</source>
        <translation>die seriellen Anschlüsse auflisten und ob dieser Benutzer sie öffnen darf</translation>
    </message>
    <message>
        <source>save, show and compare profiles of settings</source>
        <translation>Einstellungsprofile speichern, anzeigen und vergleichen</translation>
    </message>
    <message>
        <source>print the settings of readers</source>
        <translation>die Einstellungen von Lesern ausgeben</translation>
    </message>
    <message>
        <source>give a reader a new number</source>
        <translation>einem Leser eine neue Nummer geben</translation>
    </message>
    <message>
        <source>write a commissioning report</source>
        <translation>einen Inbetriebnahmebericht schreiben</translation>
    </message>
    <message>
        <source>bring readers back to what a backup holds, verified</source>
        <translation>Leser auf den Stand einer Sicherung zurücksetzen, verifiziert</translation>
    </message>
    <message>
        <source>find the readers that answer on one or more buses</source>
        <translation>die Leser finden, die auf einem oder mehreren Bussen antworten</translation>
    </message>
    <message>
        <source>take back the last operation that wrote readers</source>
        <translation>den letzten Vorgang zurücknehmen, der Leser beschrieben hat</translation>
    </message>
    <message>
        <source>change settings of a reader by name, verified</source>
        <translation>Einstellungen eines Lesers nach Namen ändern, verifiziert</translation>
    </message>
    <message>
        <source>The bus: COMn, a device path or host:port. Repeat for more buses.</source>
        <translation>Der Bus: COMn, ein Gerätepfad oder host:port. Für weitere Busse wiederholen.</translation>
    </message>
    <message>
        <source>Output: table, json, jsonl or csv (default: table on a terminal, json otherwise).</source>
        <translation>Ausgabe: table, json, jsonl oder csv (Vorgabe: table auf einem Terminal, sonst json).</translation>
    </message>
    <message>
        <source>Only errors on stderr.</source>
        <translation>Nur Fehler auf stderr.</translation>
    </message>
    <message>
        <source>Each exchange on stderr; -vv also the frames in hex.</source>
        <translation>Jeden Austausch auf stderr; -vv auch die Telegramme hexadezimal.</translation>
    </message>
    <message>
        <source>Progress bar on stderr: auto (when stderr is a terminal), always or never.</source>
        <translation>Fortschrittsbalken auf stderr: auto (wenn stderr ein Terminal ist), always oder never.</translation>
    </message>
    <message>
        <source>Probe time limit while searching (scan, read, apply, report, assign, backup, restore, undo; health: a reply after it is late), %1-%2; default %3, the protocol&apos;s (scan: chosen from the bus). It bounds the wait for a reply to begin: one that has begun is waited for to its end at the readers&apos; line&apos;s pace. Every other exchange keeps the protocol&apos;s own limits.</source>
        <translation>Zeitgrenze der Abfrage beim Suchen (scan, read, apply, report, assign, backup, restore, undo; health: eine Antwort danach ist verspätet), %1-%2; Vorgabe %3, die des Protokolls (scan: nach dem Bus gewählt). Sie begrenzt das Warten auf den Beginn einer Antwort: eine begonnene wird im Takt der Leitung der Leser bis zu ihrem Ende abgewartet. Jeder andere Austausch behält die Grenzen des Protokolls.</translation>
    </message>
    <message>
        <source>Also write every frame of the run to FILE as a capture (pcap, link type USER0) for Wireshark with tools/wireshark/zel.lua.</source>
        <translation>Zusätzlich jedes Telegramm des Laufs als Mitschnitt in FILE schreiben (pcap, Link-Typ USER0), für Wireshark mit tools/wireshark/zel.lua.</translation>
    </message>
    <message>
        <source>The language of tables, notes, errors and help: en, de, fr or es (default: the locale&apos;s, from LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV and exit codes never change with it.</source>
        <translation>Die Sprache von Tabellen, Hinweisen, Fehlern und Hilfe: en, de, fr oder es (Vorgabe: die des Gebietsschemas, aus LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV und Exit-Codes ändern sich nie mit ihr.</translation>
    </message>
    <message>
        <source>This text.</source>
        <translation>Dieser Text.</translation>
    </message>
    <message>
        <source>The version.</source>
        <translation>Die Version.</translation>
    </message>
    <message>
        <source>find the readers that answer, with model and round trip</source>
        <translation>die antwortenden Leser finden, mit Modell und Umlaufzeit</translation>
    </message>
    <message>
        <source>probe readers round by round: each link&apos;s losses and round trips, judged</source>
        <translation>Leser Runde um Runde abfragen: Verluste und Umlaufzeiten jeder Verbindung, beurteilt</translation>
    </message>
    <message>
        <source>print a reader&apos;s nineteen settings</source>
        <translation>die neunzehn Einstellungen eines Lesers ausgeben</translation>
    </message>
    <message>
        <source>change settings by name (read-modify-write, read back and verify)</source>
        <translation>Einstellungen nach Namen ändern (lesen, ändern, schreiben, zurücklesen und verifizieren)</translation>
    </message>
    <message>
        <source>give a reader a new number and confirm it answers there</source>
        <translation>einem Leser eine neue Nummer geben und bestätigen, dass er dort antwortet</translation>
    </message>
    <message>
        <source>number new readers that all answer at the same number, one by one</source>
        <translation>neue Leser, die alle unter derselben Nummer antworten, einzeln nummerieren</translation>
    </message>
    <message>
        <source>run a reader&apos;s auto exposure; --save keeps brightness and gain</source>
        <translation>die automatische Belichtung eines Lesers ausführen; --save behält Helligkeit und Verstärkung</translation>
    </message>
    <message>
        <source>save a reader&apos;s settings to a profile, show one, diff one with a reader</source>
        <translation>die Einstellungen eines Lesers als Profil speichern, eines anzeigen, eines mit einem Leser vergleichen</translation>
    </message>
    <message>
        <source>apply a profile to every reader of a list, verified, with a summary</source>
        <translation>ein Profil auf jeden Leser einer Liste anwenden, verifiziert, mit Zusammenfassung</translation>
    </message>
    <message>
        <source>write a commissioning report (.json, .csv, .html, .pdf)</source>
        <translation>einen Inbetriebnahmebericht schreiben (.json, .csv, .html, .pdf)</translation>
    </message>
    <message>
        <source>keep every reader&apos;s whole block in a file; backup list shows those kept</source>
        <translation>den ganzen Block jedes Lesers in einer Datei sichern; backup list zeigt die gesicherten</translation>
    </message>
    <message>
        <source>bring readers back to a backup, verified</source>
        <translation>Leser auf eine Sicherung zurücksetzen, verifiziert</translation>
    </message>
    <message>
        <source>take back the last operation that wrote readers, from the journal</source>
        <translation>den letzten Vorgang, der Leser beschrieben hat, aus dem Journal zurücknehmen</translation>
    </message>
    <message>
        <source>list the journal&apos;s operations, newest first</source>
        <translation>die Vorgänge des Journals auflisten, neueste zuerst</translation>
    </message>
    <message>
        <source>print every frame that passes on a bus, sending nothing</source>
        <translation>jedes Telegramm ausgeben, das über einen Bus läuft, ohne etwas zu senden</translation>
    </message>
    <message>
        <source>EXIT STATUS</source>
        <translation>EXIT-STATUS</translation>
    </message>
    <message>
        <source>all done</source>
        <translation>alles erledigt</translation>
    </message>
    <message>
        <source>some readers failed (no reply, a refused reply or write), or a file could not be
        written (a report, a profile, the capture)</source>
        <translation>einige Leser scheiterten (keine Antwort, eine abgewiesene Antwort oder Schreibung), oder eine
        Datei ließ sich nicht schreiben (ein Bericht, ein Profil, der Mitschnitt)</translation>
    </message>
    <message>
        <source>usage error: unknown option or setting, value out of range, bad list</source>
        <translation>Aufruffehler: unbekannte Option oder Einstellung, Wert außerhalb des Bereichs, ungültige Liste</translation>
    </message>
    <message>
        <source>verification mismatch: a reader read back other values than were written</source>
        <translation>Verifikation abweichend: ein Leser lieferte beim Zurücklesen andere Werte als geschrieben</translation>
    </message>
    <message>
        <source>no reader answered</source>
        <translation>kein Leser hat geantwortet</translation>
    </message>
    <message>
        <source>port missing or unreachable</source>
        <translation>Anschluss fehlt oder ist nicht erreichbar</translation>
    </message>
    <message>
        <source>permission denied on the port</source>
        <translation>Zugriff auf den Anschluss verweigert</translation>
    </message>
    <message>
        <source>port busy (open in this or another program)</source>
        <translation>Anschluss belegt (in diesem oder einem anderen Programm geöffnet)</translation>
    </message>
    <message>
        <source>stopped by Ctrl-C before the work was done (what was found is still printed and a
        report asked for is written; for assign and monitor this is the normal end: 0)</source>
        <translation>durch Strg-C vor dem Ende der Arbeit angehalten (das Gefundene wird noch ausgegeben und ein
        verlangter Bericht geschrieben; für assign und monitor ist dies das normale Ende: 0)</translation>
    </message>
    <message>
        <source>    %1 stopped by SIGTERM, %2 by SIGHUP, as with Ctrl-C
</source>
        <translation>    %1 durch SIGTERM angehalten, %2 durch SIGHUP, wie bei Strg-C
</translation>
    </message>
    <message>
        <source>commission ZEL fingerprint readers from the command line</source>
        <translation>ZEL-Fingerabdruckleser von der Kommandozeile aus in Betrieb nehmen</translation>
    </message>
    <message>
        <source>COMMANDS</source>
        <translation>BEFEHLE</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>SYNOPSIS</source>
        <translation>ÜBERSICHT</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>BESCHREIBUNG</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONEN</translation>
    </message>
    <message>
        <source>EXAMPLES</source>
        <translation>BEISPIELE</translation>
    </message>
    <message>
        <source>invalid profile, backup, plan or door schedule (the message names the offending
        key, or the row and column)</source>
        <translation>ungültiges Profil, ungültige Sicherung, ungültiger Plan oder Türplan (die Meldung nennt den fehlerhaften
        Schlüssel oder Zeile und Spalte)</translation>
    </message>
    <message>
        <source>plan check: a door of the plan is not done</source>
        <translation>plan check: eine Tür des Plans ist nicht fertig</translation>
    </message>
    <message>
        <source>Reader numbers: N, a LIST or all.</source>
        <translation>Lesernummern: N, eine LIST oder all.</translation>
    </message>
    <message>
        <source>Probe with 88 (t), 49 (std) or 88 then 49 (both).</source>
        <translation>Abfragen mit 88 (t), 49 (std) oder 88, dann 49 (both).</translation>
    </message>
    <message>
        <source>Stop after N readers are found.</source>
        <translation>Nach N gefundenen Lesern aufhören.</translation>
    </message>
    <message>
        <source>auto: find the speed and format the readers answer at (tries 1200-115200 baud, 8N1, 8N2, 8E1, 8O1; never on plain TCP).</source>
        <translation>auto: Geschwindigkeit und Format finden, in denen die Leser antworten (versucht 1200-115200 Baud, 8N1, 8N2, 8E1, 8O1; nie über reines TCP).</translation>
    </message>
    <message>
        <source>Also the 64 bytes of the block in hex.</source>
        <translation>Auch die 64 Bytes des Blocks in Hex.</translation>
    </message>
    <message>
        <source>A setting to change; repeatable.</source>
        <translation>Eine zu ändernde Einstellung; wiederholbar.</translation>
    </message>
    <message>
        <source>Allow the five advanced settings.</source>
        <translation>Die fünf Experteneinstellungen erlauben.</translation>
    </message>
    <message>
        <source>The new reader number.</source>
        <translation>Die neue Lesernummer.</translation>
    </message>
    <message>
        <source>The number new readers answer at.</source>
        <translation>Die Nummer, unter der neue Leser antworten.</translation>
    </message>
    <message>
        <source>The numbers to hand out, in order.</source>
        <translation>Die zu vergebenden Nummern, der Reihe nach.</translation>
    </message>
    <message>
        <source>Write brightness and gain into the reader (verified).</source>
        <translation>Helligkeit und Verstärkung in den Leser schreiben (verifiziert).</translation>
    </message>
    <message>
        <source>Also EXP_BRIGHTNESS and EXP_GAIN, each reader&apos;s own auto-exposure result.</source>
        <translation>Auch EXP_BRIGHTNESS und EXP_GAIN, das eigene Ergebnis der automatischen Belichtung jedes Lesers.</translation>
    </message>
    <message>
        <source>The file to write.</source>
        <translation>Die zu schreibende Datei.</translation>
    </message>
    <message>
        <source>Compare only; send no write.</source>
        <translation>Nur vergleichen; nichts schreiben.</translation>
    </message>
    <message>
        <source>Write without asking.</source>
        <translation>Ohne Rückfrage schreiben.</translation>
    </message>
    <message>
        <source>Also write a report to FILE.</source>
        <translation>Auch einen Bericht nach FILE schreiben.</translation>
    </message>
    <message>
        <source>The operator&apos;s name for the report.</source>
        <translation>Der Name des Bedieners für den Bericht.</translation>
    </message>
    <message>
        <source>The report&apos;s language: en, de, fr or es (default: zelctl&apos;s).</source>
        <translation>Die Sprache des Berichts: en, de, fr oder es (Standard: die von zelctl).</translation>
    </message>
    <message>
        <source>The site&apos;s name for the report.</source>
        <translation>Der Name der Anlage für den Bericht.</translation>
    </message>
    <message>
        <source>Write the backup of the readers about to change to FILE instead of a new file in the kept backups.</source>
        <translation>Die Sicherung der zu ändernden Leser nach FILE schreiben statt in eine neue Datei bei den aufbewahrten Sicherungen.</translation>
    </message>
    <message>
        <source>Write without a backup first (undo then has nothing to restore).</source>
        <translation>Ohne vorherige Sicherung schreiben (Zurücknehmen hat dann nichts wiederherzustellen).</translation>
    </message>
    <message>
        <source>The readers of the backup to restore (default: all).</source>
        <translation>Die wiederherzustellenden Leser der Sicherung (Standard: alle).</translation>
    </message>
    <message>
        <source>Also restore the five advanced settings.</source>
        <translation>Auch die fünf Experteneinstellungen wiederherstellen.</translation>
    </message>
    <message>
        <source>Write only the nineteen settings; the reader keeps its other words.</source>
        <translation>Nur die neunzehn Einstellungen schreiben; der Leser behält seine übrigen Wörter.</translation>
    </message>
    <message>
        <source>The backed-up reader whose settings go onto --to.</source>
        <translation>Der gesicherte Leser, dessen Einstellungen auf --to gehen.</translation>
    </message>
    <message>
        <source>The reader that gets them.</source>
        <translation>Der Leser, der sie bekommt.</translation>
    </message>
    <message>
        <source>The backup file to write.</source>
        <translation>Die zu schreibende Sicherungsdatei.</translation>
    </message>
    <message>
        <source>Go back to journal entry ID: undo it and every later operation, newest first.</source>
        <translation>Zu Journaleintrag ID zurückgehen: ihn und jeden späteren Vorgang zurücknehmen, den neuesten zuerst.</translation>
    </message>
    <message>
        <source>Write only the nineteen settings, also into a reader that is not the one recorded.</source>
        <translation>Nur die neunzehn Einstellungen schreiben, auch in einen Leser, der nicht der aufgezeichnete ist.</translation>
    </message>
    <message>
        <source>Probe each reader N times, round by round.</source>
        <translation>Jeden Leser N-mal abfragen, Runde um Runde.</translation>
    </message>
    <message>
        <source>Also read each reader&apos;s parameter block each round.</source>
        <translation>Auch den Parameterblock jedes Lesers in jeder Runde lesen.</translation>
    </message>
    <message>
        <source>Probe each reader once a round, a round every interval, and show the counters live until Ctrl-C.</source>
        <translation>Jeden Leser einmal pro Runde abfragen, eine Runde je Intervall, und die Zähler laufend zeigen bis Strg-C.</translation>
    </message>
    <message>
        <source>With --watch: a round every MS milliseconds.</source>
        <translation>Mit --watch: eine Runde alle MS Millisekunden.</translation>
    </message>
    <message>
        <source>With --watch: stop after N rounds.</source>
        <translation>Mit --watch: nach N Runden aufhören.</translation>
    </message>
    <message>
        <source>plan import: the schedule&apos;s column of each field, FIELD=COLUMN,...</source>
        <translation>plan import: die Spalte der Türliste für jedes Feld, FIELD=COLUMN,...</translation>
    </message>
    <message>
        <source>The door plan: its buses stand in for -p, its doors name the readers.</source>
        <translation>Der Türplan: seine Busse stehen für -p, seine Türen benennen die Leser.</translation>
    </message>
    <message>
        <source>plan import: the plan whose site, buses and groups the doors go on.</source>
        <translation>plan import: der Plan, auf dessen Anlage, Busse und Gruppen die Türen kommen.</translation>
    </message>
    <message>
        <source>check a door plan&apos;s doors, import a door schedule, export the as-built list</source>
        <translation>die Türen eines Türplans prüfen, eine Türliste importieren, die Bestandsliste exportieren</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The system&apos;s</source>
        <translation>Die des Systems</translation>
    </message>
    <message>
        <source>The window speaks %1 from its next start.</source>
        <translation>Das Fenster spricht ab dem nächsten Start %1.</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Bus map</source>
        <translation>Buskarte</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Leser</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Leser</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Settings changed</source>
        <translation>Geänderte Einstellungen</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Verifikation</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Vorgänge</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Bus quality</source>
        <translation>Busqualität</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Unterschriften</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Unterschrift</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Installer</source>
        <translation>Installateur</translation>
    </message>
    <message>
        <source>Site manager</source>
        <translation>Objektleiter</translation>
    </message>
    <message>
        <source>ZEL commissioning report</source>
        <translation>ZEL-Inbetriebnahmebericht</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Verbindungen</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Türen</translation>
    </message>
</context>
<context>
    <name>zel::BusMapWidget</name>
    <message>
        <source>Bus map</source>
        <translation>Buskarte</translation>
    </message>
    <message>
        <source>, missing: </source>
        <translation>, fehlt: </translation>
    </message>
    <message>
        <source>no door planned, </source>
        <translation>keine Tür geplant, </translation>
    </message>
</context>
<context>
    <name>zel::ConnectionPanel</name>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Search Range</source>
        <translation>Suchbereich</translation>
    </message>
    <message>
        <source>Start No.</source>
        <translation>Start-Nr.</translation>
    </message>
    <message>
        <source>End No.</source>
        <translation>End-Nr.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>zel::LinkPlot</name>
    <message>
        <source>Loss and round trip over time</source>
        <translation>Verluste und Antwortzeit über die Zeit</translation>
    </message>
</context>
<context>
    <name>zel::LinkStatsModel</name>
    <message>
        <source>Reader</source>
        <translation>Leser</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>In time</source>
        <translation>Rechtzeitig</translation>
    </message>
    <message>
        <source>Late</source>
        <translation>Verspätet</translation>
    </message>
    <message>
        <source>No reply</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Prüfsumme</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Stray</source>
        <translation>Streu</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Rauschen</translation>
    </message>
    <message>
        <source>RTT min</source>
        <translation>RTT min</translation>
    </message>
    <message>
        <source>median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>p95</source>
        <translation>p95</translation>
    </message>
    <message>
        <source>max</source>
        <translation>max</translation>
    </message>
    <message>
        <source>The reader number</source>
        <translation>Die Lesernummer</translation>
    </message>
    <message>
        <source>Requests sent to it</source>
        <translation>An ihn gesendete Anfragen</translation>
    </message>
    <message>
        <source>Replies that came within the limit and were believed</source>
        <translation>Antworten, die innerhalb der Grenze kamen und angenommen wurden</translation>
    </message>
    <message>
        <source>Replies that came after the limit</source>
        <translation>Antworten, die nach der Grenze kamen</translation>
    </message>
    <message>
        <source>Requests that got nothing</source>
        <translation>Anfragen, die nichts bekamen</translation>
    </message>
    <message>
        <source>Replies refused: the checksum did not match</source>
        <translation>Abgewiesene Antworten: die Prüfsumme stimmte nicht</translation>
    </message>
    <message>
        <source>Replies refused or garbled: the length did not fit</source>
        <translation>Abgewiesene oder verstümmelte Antworten: die Länge passte nicht</translation>
    </message>
    <message>
        <source>Replies refused: another command than the one asked</source>
        <translation>Abgewiesene Antworten: ein anderer Befehl als der angefragte</translation>
    </message>
    <message>
        <source>Replies refused: another reader&apos;s number</source>
        <translation>Abgewiesene Antworten: die Nummer eines anderen Lesers</translation>
    </message>
    <message>
        <source>Bytes that never became a frame while it was asked (noise)</source>
        <translation>Bytes, die nie zu einem Telegramm wurden, während er gefragt war (Rauschen)</translation>
    </message>
    <message>
        <source>Shortest round trip in time, ms</source>
        <translation>Kürzeste rechtzeitige Umlaufzeit, ms</translation>
    </message>
    <message>
        <source>Median round trip, ms</source>
        <translation>Median der Umlaufzeit, ms</translation>
    </message>
    <message>
        <source>95th percentile of the round trips, ms</source>
        <translation>95. Perzentil der Umlaufzeiten, ms</translation>
    </message>
    <message>
        <source>Longest round trip in time, ms</source>
        <translation>Längste rechtzeitige Umlaufzeit, ms</translation>
    </message>
    <message>
        <source>Whole frames with its number that answered nothing (a second reply, a repeat)</source>
        <translation>Ganze Telegramme mit seiner Nummer, die auf nichts antworteten (eine zweite Antwort, eine Wiederholung)</translation>
    </message>
</context>
<context>
    <name>zel::LinkStatsPane</name>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Start the counts afresh</source>
        <translation>Die Zählungen neu beginnen</translation>
    </message>
    <message>
        <source>Per reader:</source>
        <translation>Je Leser:</translation>
    </message>
    <message>
        <source>stray bytes %1 · resynchronisations %2 · %3 frames/s · line busy %4 %</source>
        <translation>Streubytes %1 · Neusynchronisierungen %2 · %3 Telegramme/s · Leitung belegt %4 %</translation>
    </message>
</context>
<context>
    <name>zel::ParamPage</name>
    <message>
        <source>not written</source>
        <translation>nicht geschrieben</translation>
    </message>
    <message>
        <source>The fields in bold differ from what the reader was last read or written with</source>
        <translation>Die fetten Felder weichen von dem ab, was zuletzt vom Leser gelesen oder in ihn geschrieben wurde</translation>
    </message>
    <message>
        <source>Advanced mode on</source>
        <translation>Expertenmodus an</translation>
    </message>
    <message>
        <source>From reader %1</source>
        <translation>Von Leser %1</translation>
    </message>
    <message>
        <source>Not read from a reader</source>
        <translation>Nicht von einem Leser gelesen</translation>
    </message>
    <message>
        <source>Save profile…</source>
        <translation>Profil speichern…</translation>
    </message>
    <message>
        <source>Load profile…</source>
        <translation>Profil laden…</translation>
    </message>
    <message>
        <source>Include exposure</source>
        <translation>Belichtung einschließen</translation>
    </message>
    <message>
        <source>Save profile… keeps EXP_BRIGHTNESS and EXP_GAIN, each reader&apos;s own Finger Scan result, only when this is ticked</source>
        <translation>Profil speichern… behält EXP_BRIGHTNESS und EXP_GAIN, das eigene Fingerscan-Ergebnis jedes Lesers, nur wenn dies angekreuzt ist</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a whole number %3</source>
        <translation>%1: &apos;%2&apos; ist keine ganze Zahl %3</translation>
    </message>
    <message>
        <source>%1: %2 is out of range %3</source>
        <translation>%1: %2 liegt außerhalb des Bereichs %3</translation>
    </message>
</context>
<context>
    <name>zel::PlanPane</name>
    <message>
        <source>unplanned readers</source>
        <translation>ungeplante Leser</translation>
    </message>
    <message>
        <source>Open plan…</source>
        <translation>Plan öffnen…</translation>
    </message>
    <message>
        <source>Open a site&apos;s door plan (.zelsite): its buses join the list</source>
        <translation>Den Türplan einer Anlage öffnen (.zelsite): seine Busse kommen in die Liste</translation>
    </message>
    <message>
        <source>Recent sites</source>
        <translation>Letzte Anlagen</translation>
    </message>
    <message>
        <source>Open one of the site plans opened or saved before</source>
        <translation>Einen der zuvor geöffneten oder gespeicherten Anlagenpläne öffnen</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Plan speichern</translation>
    </message>
    <message>
        <source>Write the plan with the changes made here; nothing is written before</source>
        <translation>Den Plan mit den hier gemachten Änderungen schreiben; vorher wird nichts geschrieben</translation>
    </message>
    <message>
        <source>Import door schedule…</source>
        <translation>Türliste importieren…</translation>
    </message>
    <message>
        <source>Make the plan&apos;s doors from a door schedule saved as CSV</source>
        <translation>Die Türen des Plans aus einer als CSV gespeicherten Türliste bilden</translation>
    </message>
    <message>
        <source>No plan</source>
        <translation>Kein Plan</translation>
    </message>
    <message>
        <source>Adopt as door…</source>
        <translation>Als Tür übernehmen…</translation>
    </message>
    <message>
        <source>Plan a door at the selected unplanned reader&apos;s number</source>
        <translation>Eine Tür an der Nummer des gewählten ungeplanten Lesers planen</translation>
    </message>
    <message>
        <source>Move door…</source>
        <translation>Tür verschieben…</translation>
    </message>
    <message>
        <source>Plan the selected door at the number its reader really has</source>
        <translation>Die gewählte Tür an der Nummer planen, die ihr Leser wirklich hat</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Bus and number</source>
        <translation>Bus und Nummer</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Main entrance 2.01</source>
        <translation>Haupteingang 2.01</translation>
    </message>
    <message>
        <source>Riser A, 255</source>
        <translation>Steigleitung A, 255</translation>
    </message>
    <message>
        <source>Open a plan or import a door schedule to see the site&apos;s doors</source>
        <translation>Einen Plan öffnen oder eine Türliste importieren, um die Türen der Anlage zu sehen</translation>
    </message>
    <message>
        <source>On the map: &lt;span style=&quot;background-color:%1&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; a door whose reader does not answer, &lt;span style=&quot;color:%2&quot;&gt;&amp;#9698;&lt;/span&gt; a reader no door is planned for</source>
        <translation>Auf der Karte: &lt;span style=&quot;background-color:%1&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; eine Tür, deren Leser nicht antwortet, &lt;span style=&quot;color:%2&quot;&gt;&amp;#9698;&lt;/span&gt; ein Leser, für den keine Tür geplant ist</translation>
    </message>
    <message>
        <source>reader %1</source>
        <translation>Leser %1</translation>
    </message>
</context>
<context>
    <name>zel::PortsDialog</name>
    <message>
        <source>Automatic: /dev/ttyUSB%1 when present, else /dev/ttyS%1</source>
        <translation>Automatisch: /dev/ttyUSB%1, wenn vorhanden, sonst /dev/ttyS%1</translation>
    </message>
    <message>
        <source>Serial ports</source>
        <translation>Serielle Anschlüsse</translation>
    </message>
    <message>
        <source>The serial ports of this machine. Choose the device that COM1 and COM2 stand for; an adapter with a stable name is remembered by it, so the choice survives plugging it in elsewhere.</source>
        <translation>Die seriellen Anschlüsse dieses Rechners. Wählen Sie das Gerät, für das COM1 und COM2 stehen; ein Adapter mit festem Namen wird unter diesem gemerkt, so bleibt die Wahl erhalten, wenn er anderswo eingesteckt wird.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Anschluss</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Stable name</source>
        <translation>Fester Name</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Treiber</translation>
    </message>
    <message>
        <source>USB id</source>
        <translation>USB-ID</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produkt</translation>
    </message>
    <message>
        <source>Serial no.</source>
        <translation>Seriennr.</translation>
    </message>
    <message>
        <source>COM%1 stands for</source>
        <translation>COM%1 steht für</translation>
    </message>
    <message>
        <source>$ZEL_COM%1 is set to %2: COM%1 uses it, whatever is chosen here.</source>
        <translation>$ZEL_COM%1 ist auf %2 gesetzt: COM%1 verwendet es, was hier auch gewählt ist.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 (not plugged in)</source>
        <translation>%1 (nicht eingesteckt)</translation>
    </message>
    <message>
        <source>%1 — fix: %2</source>
        <translation>%1 — Abhilfe: %2</translation>
    </message>
</context>
<context>
    <name>zel::ProfileEditor</name>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Profile&apos;s value</source>
        <translation>Wert im Profil</translation>
    </message>
    <message>
        <source>Reader&apos;s value</source>
        <translation>Wert im Leser</translation>
    </message>
    <message>
        <source>as each reader has it</source>
        <translation>wie jeder Leser es hat</translation>
    </message>
    <message>
        <source>%1: %2; empty leaves it as each reader has it</source>
        <translation>%1: %2; leer lässt es, wie jeder Leser es hat</translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation>%1 nimmt %2</translation>
    </message>
    <message>
        <source>Save profile…</source>
        <translation>Profil speichern…</translation>
    </message>
    <message>
        <source>Save the edited profile as a file (</source>
        <translation>Das bearbeitete Profil als Datei speichern (</translation>
    </message>
    <message>
        <source>%1 %2 is outside %3</source>
        <translation>%1 %2 liegt außerhalb von %3</translation>
    </message>
    <message>
        <source>&apos;s value</source>
        <translation>: Wert</translation>
    </message>
    <message>
        <source>(no plan)</source>
        <translation>(kein Plan)</translation>
    </message>
    <message>
        <source>The plan&apos;s group whose profile is edited; its doors&apos; readers are counted</source>
        <translation>Die Gruppe des Plans, deren Profil bearbeitet wird; die Leser ihrer Türen werden gezählt</translation>
    </message>
    <message>
        <source>&amp;Group:</source>
        <translation>&amp;Gruppe:</translation>
    </message>
</context>
<context>
    <name>zel::ReaderPanel</name>
    <message>
        <source>Reader Info.</source>
        <translation>Leser-Info</translation>
    </message>
    <message>
        <source>Src. Reader No.</source>
        <translation>Quell-Nr.</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Reader No</source>
        <translation>Leser-Nr.</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Read Parameter</source>
        <translation>Parameter lesen</translation>
    </message>
    <message>
        <source>Write Parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <source>Finger Scan</source>
        <translation>Fingerscan</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
</context>
<context>
    <name>zel::ScheduleImportDialog</name>
    <message>
        <source>(not in the schedule)</source>
        <translation>(nicht in der Türliste)</translation>
    </message>
    <message>
        <source>Import door schedule</source>
        <translation>Türliste importieren</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>The first rows of %1, and the column each of the plan&apos;s fields is taken from:</source>
        <translation>Die ersten Zeilen von %1 und die Spalte, aus der jedes Feld des Plans genommen wird:</translation>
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
        <translation>Suche %1 (%2-%3) · %4 gefunden · noch etwa %5</translation>
    </message>
</context>
<context>
    <name>zel::SiteHistory</name>
    <message>
        <source>Site journal</source>
        <translation>Journal der Anlage</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Started (UTC)</source>
        <translation>Begonnen (UTC)</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>Buses</source>
        <translation>Busse</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Leser</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Undone by</source>
        <translation>Zurückgenommen durch</translation>
    </message>
    <message>
        <source>Undo back to this entry…</source>
        <translation>Bis zu diesem Eintrag zurücknehmen…</translation>
    </message>
    <message>
        <source>Take back this operation and every later one, newest first</source>
        <translation>Diesen Vorgang und jeden späteren zurücknehmen, den neuesten zuerst</translation>
    </message>
    <message>
        <source>The journal cannot be read: </source>
        <translation>Das Journal kann nicht gelesen werden: </translation>
    </message>
    <message>
        <source>%1 reader %2%3: %4</source>
        <translation>%1 Leser %2%3: %4</translation>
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
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Tür</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Door state</source>
        <translation>Türzustand</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Round trip</source>
        <translation>Antwortzeit</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>written since (journal entry %1): read it again</source>
        <translation>seitdem geschrieben (Journaleintrag %1): erneut lesen</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>vor %1 s</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>vor %1 min</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>vor %1 h</translation>
    </message>
    <message>
        <source>%1 % lost</source>
        <translation>%1 % verloren</translation>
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
        <translation>Leitungsprüfung…</translation>
    </message>
    <message>
        <source>Find the speed and format the bus&apos;s readers answer at: tries 1200 to 115200 baud as 8N2, 8N1, 8E1 and 8O1 with the numbers given, then puts the line back to 9600 8N2 (a serial port or rfc2217:// only)</source>
        <translation>Geschwindigkeit und Format finden, in denen die Leser des Busses antworten: versucht 1200 bis 115200 Baud als 8N2, 8N1, 8E1 und 8O1 mit den angegebenen Nummern und stellt die Leitung danach auf 9600 8N2 zurück (nur ein serieller Anschluss oder rfc2217://)</translation>
    </message>
    <message>
        <source>Line check</source>
        <translation>Leitungsprüfung</translation>
    </message>
    <message>
        <source> refused: a job is running</source>
        <translation> abgelehnt: eine Arbeit läuft</translation>
    </message>
    <message>
        <source> refused: choose a bus in the list</source>
        <translation> abgelehnt: einen Bus in der Liste wählen</translation>
    </message>
    <message>
        <source> refused: </source>
        <translation> abgelehnt: </translation>
    </message>
    <message>
        <source> refused: give at most %1 numbers (each is probed at all %2 settings)</source>
        <translation> abgelehnt: höchstens %1 Nummern angeben (jede wird mit allen %2 Einstellungen abgefragt)</translation>
    </message>
    <message>
        <source>Line check of %1: %2 settings, numbers %3</source>
        <translation>Leitungsprüfung von %1: %2 Einstellungen, Nummern %3</translation>
    </message>
    <message>
        <source>Line check of %1: </source>
        <translation>Leitungsprüfung von %1: </translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <source>999.9 ms</source>
        <translation>999,9 ms</translation>
    </message>
    <message>
        <source>mismatch: VERIFY_QUALITY</source>
        <translation>Abweichung: VERIFY_QUALITY</translation>
    </message>
    <message>
        <source>59 min ago</source>
        <translation>vor 59 min</translation>
    </message>
    <message>
        <source>2.5 % lost, p95 99.9 ms</source>
        <translation>2,5 % verloren, p95 99,9 ms</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Reader&apos;s value</source>
        <translation>Wert im Leser</translation>
    </message>
    <message>
        <source>Profile&apos;s value</source>
        <translation>Wert im Profil</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Link health</source>
        <translation>Verbindungsgüte</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Beobachten</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Link quality</source>
        <translation>Verbindungsqualität</translation>
    </message>
    <message>
        <source>What the map&apos;s colours show: each reader&apos;s last outcome, or its link&apos;s quality from the last health check</source>
        <translation>Was die Farben der Karte zeigen: das letzte Ergebnis jedes Lesers oder die Qualität seiner Verbindung aus der letzten Prüfung</translation>
    </message>
    <message>
        <source>COM1, /dev/ttyUSB0, host:port or host,port</source>
        <translation>COM1, /dev/ttyUSB0, host:port oder host,port</translation>
    </message>
    <message>
        <source>A bus to add: a serial port, or a TCP converter&apos;s host:port or host,port (Enter adds it)</source>
        <translation>Ein hinzuzufügender Bus: ein serieller Anschluss oder host:port bzw. host,port eines TCP-Umsetzers (Enter fügt ihn hinzu)</translation>
    </message>
    <message>
        <source>Add bus</source>
        <translation>Bus hinzufügen</translation>
    </message>
    <message>
        <source>Add the bus typed beside it</source>
        <translation>Den daneben eingegebenen Bus hinzufügen</translation>
    </message>
    <message>
        <source>Remove bus</source>
        <translation>Bus entfernen</translation>
    </message>
    <message>
        <source>Take the bus selected in the list out of the view</source>
        <translation>Den in der Liste gewählten Bus aus der Ansicht nehmen</translation>
    </message>
    <message>
        <source>The buses a scan, an apply and the report cover; the map shows the one selected here, and renumbering, undo and restore work on it</source>
        <translation>Die Busse, die ein Scan, ein Anwenden und der Bericht umfassen; die Karte zeigt den hier gewählten, und Umnummerieren, Zurücknehmen und Wiederherstellen wirken auf ihn</translation>
    </message>
    <message>
        <source>Reader numbers: 3, 1-10,20 or all</source>
        <translation>Lesernummern: 3, 1-10,20 oder all</translation>
    </message>
    <message>
        <source>KR300T and KR300/KR500</source>
        <translation>KR300T und KR300/KR500</translation>
    </message>
    <message>
        <source>fast default</source>
        <translation>schneller Standard</translation>
    </message>
    <message>
        <source>Each probe&apos;s limit in ms; empty: the scan&apos;s fast default, which follows the line and the slowest reader seen</source>
        <translation>Die Frist jeder Abfrage in ms; leer: der schnelle Standard des Scans, der sich nach der Leitung und dem langsamsten gesehenen Leser richtet</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Scan the numbers on every bus, then read the readers found</source>
        <translation>Die Nummern auf jedem Bus abfragen, dann die gefundenen Leser lesen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop the job on every bus after the reader it is on</source>
        <translation>Die Arbeit auf jedem Bus nach dem aktuellen Leser anhalten</translation>
    </message>
    <message>
        <source>255 of 255, 255 readers found, about 9999 s left</source>
        <translation>255 von 255, 255 Leser gefunden, noch etwa 9999 s</translation>
    </message>
    <message>
        <source>&amp;Bus:</source>
        <translation>&amp;Bus:</translation>
    </message>
    <message>
        <source>&amp;Numbers:</source>
        <translation>&amp;Nummern:</translation>
    </message>
    <message>
        <source>&amp;Limit (ms):</source>
        <translation>&amp;Frist (ms):</translation>
    </message>
    <message>
        <source>Load profile…</source>
        <translation>Profil laden…</translation>
    </message>
    <message>
        <source>Load a profile file</source>
        <translation>Eine Profildatei laden</translation>
    </message>
    <message>
        <source>Take from reader</source>
        <translation>Vom Leser nehmen</translation>
    </message>
    <message>
        <source>Take the profile from the selected reader, as it holds it now</source>
        <translation>Das Profil vom gewählten Leser nehmen, wie er es jetzt hat</translation>
    </message>
    <message>
        <source>A&amp;dvanced settings</source>
        <translation>&amp;Experteneinstellungen</translation>
    </message>
    <message>
        <source>The five advanced settings too (Alt+D)</source>
        <translation>Auch die fünf Experteneinstellungen (Alt+E)</translation>
    </message>
    <message>
        <source>Include e&amp;xposure</source>
        <translation>Belichtung ein&amp;schließen</translation>
    </message>
    <message>
        <source>EXP_BRIGHTNESS and EXP_GAIN are each reader&apos;s own auto-exposure result; left alone unless ticked (Alt+X)</source>
        <translation>EXP_BRIGHTNESS und EXP_GAIN sind das eigene Ergebnis der automatischen Belichtung jedes Lesers; unverändert, außer angekreuzt (Alt+S)</translation>
    </message>
    <message>
        <source>No profile</source>
        <translation>Kein Profil</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Profil laden</translation>
    </message>
    <message>
        <source>Profiles (*.json);;All files (*)</source>
        <translation>Profile (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Apply to selection…</source>
        <translation>Auf Auswahl anwenden…</translation>
    </message>
    <message>
        <source>Write the profile&apos;s changes to the selected readers, asked first</source>
        <translation>Die Änderungen des Profils in die gewählten Leser schreiben, nach Rückfrage</translation>
    </message>
    <message>
        <source>Undo last operation</source>
        <translation>Letzten Vorgang zurücknehmen</translation>
    </message>
    <message>
        <source>Take back the journal&apos;s last operation that wrote readers, asked first</source>
        <translation>Den letzten Vorgang des Journals zurücknehmen, der Leser geschrieben hat, nach Rückfrage</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Verlauf…</translation>
    </message>
    <message>
        <source>Every operation the journal holds, from either face; go back to one</source>
        <translation>Jeder Vorgang im Journal, aus Fenster oder zelctl; zu einem zurückgehen</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Wiederherstellen…</translation>
    </message>
    <message>
        <source>Restore a backup file onto the bus the map shows, asked first</source>
        <translation>Eine Sicherungsdatei auf den Bus der Karte zurückspielen, nach Rückfrage</translation>
    </message>
    <message>
        <source>Renumber…</source>
        <translation>Umnummerieren…</translation>
    </message>
    <message>
        <source>Give the selected reader a new number</source>
        <translation>Dem gewählten Leser eine neue Nummer geben</translation>
    </message>
    <message>
        <source>Assign numbers…</source>
        <translation>Nummern vergeben…</translation>
    </message>
    <message>
        <source>Number new readers that all arrive at one number, one at a time</source>
        <translation>Neue Leser, die alle mit einer Nummer ankommen, einzeln nummerieren</translation>
    </message>
    <message>
        <source>Save report…</source>
        <translation>Bericht speichern…</translation>
    </message>
    <message>
        <source>Save the report of every bus: JSON, CSV, HTML or PDF by the extension</source>
        <translation>Den Bericht aller Busse speichern: JSON, CSV, HTML oder PDF nach der Endung</translation>
    </message>
    <message>
        <source>site name</source>
        <translation>Name der Anlage</translation>
    </message>
    <message>
        <source>Health…</source>
        <translation>Prüfung…</translation>
    </message>
    <message>
        <source>Probe the selected readers round by round and judge each link, with the cause and a fix</source>
        <translation>Die gewählten Leser Runde um Runde abfragen und jede Verbindung beurteilen, mit Ursache und Abhilfe</translation>
    </message>
    <message>
        <source>Probe the selected readers once a round until stopped, with live counters and a plot: move a cable and see the effect</source>
        <translation>Die gewählten Leser einmal pro Runde abfragen, bis angehalten, mit laufenden Zählern und Kurve: ein Kabel bewegen und die Wirkung sehen</translation>
    </message>
    <message>
        <source>S&amp;ite:</source>
        <translation>An&amp;lage:</translation>
    </message>
    <message>
        <source>O&amp;perator:</source>
        <translation>Be&amp;diener:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Stopping; the window closes when the current reader is done</source>
        <translation>Halte an; das Fenster schließt sich, wenn der aktuelle Leser fertig ist</translation>
    </message>
    <message>
        <source>Value sent</source>
        <translation>Gesendeter Wert</translation>
    </message>
    <message>
        <source>%1 (bytes %2-%3)</source>
        <translation>%1 (Bytes %2-%3)</translation>
    </message>
    <message>
        <source>The profile was refused: </source>
        <translation>Das Profil wurde abgelehnt: </translation>
    </message>
    <message>
        <source>Profile: %1 (%2 settings, SHA-256 %3…)</source>
        <translation>Profil: %1 (%2 Einstellungen, SHA-256 %3…)</translation>
    </message>
    <message>
        <source>Profile loaded: </source>
        <translation>Profil geladen: </translation>
    </message>
    <message>
        <source>Take a profile from one reader: select it first</source>
        <translation>Ein Profil von einem Leser nehmen: ihn zuerst wählen</translation>
    </message>
    <message>
        <source>Take profile from </source>
        <translation>Profil nehmen von </translation>
    </message>
    <message>
        <source>it does not answer</source>
        <translation>er antwortet nicht</translation>
    </message>
    <message>
        <source>; no profile taken</source>
        <translation>; kein Profil genommen</translation>
    </message>
    <message>
        <source>Left out of the profile: </source>
        <translation>Nicht ins Profil aufgenommen: </translation>
    </message>
    <message>
        <source>Profile: taken from %1 (%2 settings)</source>
        <translation>Profil: genommen von %1 (%2 Einstellungen)</translation>
    </message>
    <message>
        <source>Profile taken from </source>
        <translation>Profil genommen von </translation>
    </message>
    <message>
        <source> as it holds it now</source>
        <translation>, wie er es jetzt hat</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Reports (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV (*.csv)</source>
        <translation>Berichte (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>Report not saved: </source>
        <translation>Bericht nicht gespeichert: </translation>
    </message>
    <message>
        <source>The report was not saved: </source>
        <translation>Der Bericht wurde nicht gespeichert: </translation>
    </message>
    <message>
        <source>The report&apos;s operations are not all in it: </source>
        <translation>Nicht alle Vorgänge des Berichts sind darin: </translation>
    </message>
    <message>
        <source>Report saved: </source>
        <translation>Bericht gespeichert: </translation>
    </message>
    <message>
        <source>The reader goes to the main window once the job has ended</source>
        <translation>Der Leser geht ans Hauptfenster, sobald die Arbeit beendet ist</translation>
    </message>
    <message>
        <source>Add bus refused: the site view is working</source>
        <translation>Bus hinzufügen abgelehnt: die Anlagenansicht arbeitet</translation>
    </message>
    <message>
        <source>No bus: </source>
        <translation>Kein Bus: </translation>
    </message>
    <message>
        <source>No bus</source>
        <translation>Kein Bus</translation>
    </message>
    <message>
        <source>Bus map of </source>
        <translation>Buskarte von </translation>
    </message>
    <message>
        <source>The main window is connected to %1. Disconnect it there and go on?</source>
        <translation>Das Hauptfenster ist mit %1 verbunden. Dort trennen und weitermachen?</translation>
    </message>
    <message>
        <source> refused: the main window is connected to </source>
        <translation> abgelehnt: das Hauptfenster ist verbunden mit </translation>
    </message>
    <message>
        <source>; disconnect it there first</source>
        <translation>; zuerst dort trennen</translation>
    </message>
    <message>
        <source> refused: the site view is already working</source>
        <translation> abgelehnt: die Anlagenansicht arbeitet bereits</translation>
    </message>
    <message>
        <source> refused: the main window is in a reader operation; try again when it has finished</source>
        <translation> abgelehnt: das Hauptfenster ist in einem Lesevorgang; erneut versuchen, wenn er beendet ist</translation>
    </message>
    <message>
        <source> refused: add a bus first</source>
        <translation> abgelehnt: zuerst einen Bus hinzufügen</translation>
    </message>
    <message>
        <source> on </source>
        <translation> auf </translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>, edited</source>
        <translation>, bearbeitet</translation>
    </message>
    <message>
        <source>Profile: %1 (%2 settings)</source>
        <translation>Profil: %1 (%2 Einstellungen)</translation>
    </message>
    <message>
        <source>edited here</source>
        <translation>hier bearbeitet</translation>
    </message>
    <message>
        <source>No setting given: an apply would change nothing</source>
        <translation>Keine Einstellung angegeben: ein Anwenden würde nichts ändern</translation>
    </message>
    <message>
        <source>Nothing would be sent until every value is in range</source>
        <translation>Nichts würde gesendet, bis jeder Wert im Bereich liegt</translation>
    </message>
    <message>
        <source>No readers yet: scan to see which would change</source>
        <translation>Noch keine Leser: scannen, um zu sehen, welche sich ändern würden</translation>
    </message>
    <message>
        <source>%1 of %2 readers would change</source>
        <translation>%1 von %2 Lesern würden sich ändern</translation>
    </message>
    <message>
        <source>%1 of the %2 selected readers would change</source>
        <translation>%1 der %2 gewählten Leser würden sich ändern</translation>
    </message>
    <message>
        <source>; %1 to be read again first</source>
        <translation>; %1 zuerst erneut zu lesen</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Profile not saved: </source>
        <translation>Profil nicht gespeichert: </translation>
    </message>
    <message>
        <source>Profile saved: </source>
        <translation>Profil gespeichert: </translation>
    </message>
    <message>
        <source>Buses used last, most recent first</source>
        <translation>Zuletzt genutzte Busse, die neuesten zuerst</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Health: </source>
        <translation>Prüfung: </translation>
    </message>
    <message>
        <source>nothing checked</source>
        <translation>nichts geprüft</translation>
    </message>
    <message>
        <source> (stopped)</source>
        <translation> (angehalten)</translation>
    </message>
    <message>
        <source>Health of </source>
        <translation>Prüfung von </translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Health check</source>
        <translation>Verbindungsprüfung</translation>
    </message>
    <message>
        <source>Read the parameter block too (finds marginal lines)</source>
        <translation>Auch den Parameterblock lesen (findet grenzwertige Leitungen)</translation>
    </message>
    <message>
        <source>Probes %1 reader(s) round by round on every bus at once and judges each link: losses, checksums, round trips, several readers at one number.</source>
        <translation>Fragt %1 Leser Runde um Runde auf allen Bussen zugleich ab und beurteilt jede Verbindung: Verluste, Prüfsummen, Antwortzeiten, mehrere Leser an einer Nummer.</translation>
    </message>
    <message>
        <source>Rounds:</source>
        <translation>Runden:</translation>
    </message>
    <message>
        <source>Site plans (*.zelsite);;All files (*)</source>
        <translation>Anlagenpläne (*.zelsite);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Türen</translation>
    </message>
    <message>
        <source>The plan&apos;s changes were not saved</source>
        <translation>Die Änderungen am Plan wurden nicht gespeichert</translation>
    </message>
    <message>
        <source>A plan opens once the job has ended</source>
        <translation>Ein Plan öffnet sich, sobald die Arbeit beendet ist</translation>
    </message>
    <message>
        <source>Open plan</source>
        <translation>Plan öffnen</translation>
    </message>
    <message>
        <source>The plan was refused: </source>
        <translation>Der Plan wurde abgelehnt: </translation>
    </message>
    <message>
        <source>A door schedule is imported once the job has ended</source>
        <translation>Eine Türliste wird importiert, sobald die Arbeit beendet ist</translation>
    </message>
    <message>
        <source>The door schedule was refused: </source>
        <translation>Die Türliste wurde abgelehnt: </translation>
    </message>
    <message>
        <source>Import door schedule</source>
        <translation>Türliste importieren</translation>
    </message>
    <message>
        <source>The plan was not saved: </source>
        <translation>Der Plan wurde nicht gespeichert: </translation>
    </message>
    <message>
        <source>Plan saved: </source>
        <translation>Plan gespeichert: </translation>
    </message>
    <message>
        <source> is none of the plan&apos;s buses</source>
        <translation> ist keiner der Busse des Plans</translation>
    </message>
    <message>
        <source>Adopt as door</source>
        <translation>Als Tür übernehmen</translation>
    </message>
    <message>
        <source>The reader was not adopted: </source>
        <translation>Der Leser wurde nicht übernommen: </translation>
    </message>
    <message>
        <source>Move door</source>
        <translation>Tür verschieben</translation>
    </message>
    <message>
        <source>The door was not moved: </source>
        <translation>Die Tür wurde nicht verschoben: </translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Plan speichern</translation>
    </message>
    <message>
        <source>Door schedules (*.csv);;All files (*)</source>
        <translation>Türlisten (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>No plan</source>
        <translation>Kein Plan</translation>
    </message>
    <message>
        <source>The doors&apos; states cannot see the journal: </source>
        <translation>Die Türzustände können das Journal nicht sehen: </translation>
    </message>
    <message>
        <source>Plan: </source>
        <translation>Plan: </translation>
    </message>
    <message>
        <source> (changed, not saved)</source>
        <translation> (geändert, nicht gespeichert)</translation>
    </message>
    <message>
        <source>Renumber</source>
        <translation>Umnummerieren</translation>
    </message>
    <message>
        <source>New number for reader </source>
        <translation>Neue Nummer für Leser </translation>
    </message>
    <message>
        <source>Renumber </source>
        <translation>Umnummerieren </translation>
    </message>
    <message>
        <source> to </source>
        <translation> auf </translation>
    </message>
    <message>
        <source>Reader </source>
        <translation>Leser </translation>
    </message>
    <message>
        <source> renumbered to </source>
        <translation> umnummeriert auf </translation>
    </message>
    <message>
        <source>Renumbering refused: </source>
        <translation>Umnummerieren abgelehnt: </translation>
    </message>
    <message>
        <source>Renumbering failed: reader </source>
        <translation>Umnummerieren fehlgeschlagen: Leser </translation>
    </message>
    <message>
        <source> does not answer</source>
        <translation> antwortet nicht</translation>
    </message>
    <message>
        <source>Renumbering failed: </source>
        <translation>Umnummerieren fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Assign: every number of the list has a reader</source>
        <translation>Vergeben: jede Nummer der Liste hat einen Leser</translation>
    </message>
    <message>
        <source>Assign from </source>
        <translation>Vergeben ab </translation>
    </message>
    <message>
        <source>Assign: nothing answers at </source>
        <translation>Vergeben: nichts antwortet bei </translation>
    </message>
    <message>
        <source>; connect the next reader and press Next reader</source>
        <translation>; den nächsten Leser anschließen und Nächster Leser drücken</translation>
    </message>
    <message>
        <source>Assign: the reader from </source>
        <translation>Vergeben: der Leser von </translation>
    </message>
    <message>
        <source> is now </source>
        <translation> ist jetzt </translation>
    </message>
    <message>
        <source>Assign refused: </source>
        <translation>Vergeben abgelehnt: </translation>
    </message>
    <message>
        <source>Assign: renumbering to </source>
        <translation>Vergeben: Umnummerieren auf </translation>
    </message>
    <message>
        <source> failed: </source>
        <translation> fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Assign numbers</source>
        <translation>Nummern vergeben</translation>
    </message>
    <message>
        <source>Connect one new reader at a time, then press Next reader.</source>
        <translation>Jeweils einen neuen Leser anschließen, dann Nächster Leser drücken.</translation>
    </message>
    <message>
        <source>Next reader</source>
        <translation>Nächster Leser</translation>
    </message>
    <message>
        <source>Shipped at:</source>
        <translation>Ab Werk:</translation>
    </message>
    <message>
        <source>Numbers to give:</source>
        <translation>Zu vergebende Nummern:</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Arbeite…</translation>
    </message>
    <message>
        <source>Undo refused: </source>
        <translation>Zurücknehmen abgelehnt: </translation>
    </message>
    <message>
        <source>Nothing to undo: </source>
        <translation>Nichts zurückzunehmen: </translation>
    </message>
    <message>
        <source>journal entry %1</source>
        <translation>Journaleintrag %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Zurücknehmen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>The backup was refused: </source>
        <translation>Die Sicherung wurde abgelehnt: </translation>
    </message>
    <message>
        <source>Restore refused: </source>
        <translation>Wiederherstellen abgelehnt: </translation>
    </message>
    <message>
        <source>Restore refused: add a bus first</source>
        <translation>Wiederherstellen abgelehnt: zuerst einen Bus hinzufügen</translation>
    </message>
    <message>
        <source>Restore a backup</source>
        <translation>Eine Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>Backups (*.json);;All files (*)</source>
        <translation>Sicherungen (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>journal entry %1 (%2 of %3)</source>
        <translation>Journaleintrag %1 (%2 von %3)</translation>
    </message>
    <message>
        <source>Nothing to undo back to journal entry %1</source>
        <translation>Nichts bis Journaleintrag %1 zurückzunehmen</translation>
    </message>
    <message>
        <source>Take back %1 operation(s), newest first, each reader read back to verify?</source>
        <translation>%1 Vorgang/Vorgänge zurücknehmen, den neuesten zuerst, jeden Leser zum Verifizieren zurücklesen?</translation>
    </message>
    <message>
        <source>Undo cancelled</source>
        <translation>Zurücknehmen abgebrochen</translation>
    </message>
    <message>
        <source>journal entries %1 back to %2</source>
        <translation>Journaleinträge %1 bis zurück zu %2</translation>
    </message>
    <message>
        <source>History: </source>
        <translation>Verlauf: </translation>
    </message>
    <message>
        <source>Watch refused: scan first, then select the readers to watch</source>
        <translation>Beobachten abgelehnt: zuerst scannen, dann die zu beobachtenden Leser wählen</translation>
    </message>
    <message>
        <source>%1: %2 of %3, %4 readers found</source>
        <translation>%1: %2 von %3, %4 Leser gefunden</translation>
    </message>
    <message>
        <source>recording %1 of %2 in the journal</source>
        <translation>zeichne %1 von %2 im Journal auf</translation>
    </message>
    <message>
        <source>: working</source>
        <translation>: arbeitet</translation>
    </message>
    <message>
        <source>%1 of %2, %3 readers found, about %4 s left</source>
        <translation>%1 von %2, %3 Leser gefunden, noch etwa %4 s</translation>
    </message>
    <message>
        <source>Scan refused: </source>
        <translation>Scan abgelehnt: </translation>
    </message>
    <message>
        <source>Scan refused: the limit must be 1 to %1 ms, or empty for the fast default</source>
        <translation>Scan abgelehnt: die Frist muss 1 bis %1 ms sein oder leer für den schnellen Standard</translation>
    </message>
    <message>
        <source>Scan: %1 of %2 numbers probed, %3 readers found</source>
        <translation>Scan: %1 von %2 Nummern abgefragt, %3 Leser gefunden</translation>
    </message>
    <message>
        <source> on %1 buses</source>
        <translation> auf %1 Bussen</translation>
    </message>
    <message>
        <source> lost (</source>
        <translation> verloren (</translation>
    </message>
    <message>
        <source>Apply refused: load or take a profile and select readers first</source>
        <translation>Anwenden abgelehnt: zuerst ein Profil laden oder nehmen und Leser wählen</translation>
    </message>
    <message>
        <source>Apply refused: </source>
        <translation>Anwenden abgelehnt: </translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>The profile&apos;s </source>
        <translation>Die Werte des Profils </translation>
    </message>
    <message>
        <source> left alone: each reader keeps its own auto-exposure result</source>
        <translation> bleiben unverändert: jeder Leser behält sein eigenes Ergebnis der automatischen Belichtung</translation>
    </message>
    <message>
        <source>Write the profile to %1 reader(s)%2, each read back to verify?</source>
        <translation>Das Profil in %1 Leser%2 schreiben, jeden zum Verifizieren zurücklesen?</translation>
    </message>
    <message>
        <source>Restore %1 reader(s) from %2, each read back to verify?</source>
        <translation>%1 Leser aus %2 wiederherstellen, jeden zum Verifizieren zurücklesen?</translation>
    </message>
    <message>
        <source>
… and %1 more</source>
        <translation>
… und %1 weitere</translation>
    </message>
    <message>
        <source> cancelled</source>
        <translation> abgebrochen</translation>
    </message>
    <message>
        <source>Renumbering refused: the reader is at %1 already</source>
        <translation>Umnummerieren abgelehnt: der Leser ist bereits bei %1</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>Bediener</translation>
    </message>
    <message>
        <source>The language the saved report is written in</source>
        <translation>Die Sprache, in der der gespeicherte Bericht geschrieben wird</translation>
    </message>
    <message>
        <source>Report language</source>
        <translation>Sprache des Berichts</translation>
    </message>
    <message>
        <source>%1 refused: open a plan first</source>
        <translation>%1 abgelehnt: zuerst einen Plan öffnen</translation>
    </message>
    <message>
        <source>%1 refused: bus &apos;%2&apos;: %3</source>
        <translation>%1 abgelehnt: Bus &apos;%2&apos;: %3</translation>
    </message>
    <message>
        <source>%1 refused: bus &apos;%2&apos; (%3) cannot be added</source>
        <translation>%1 abgelehnt: Bus &apos;%2&apos; (%3) kann nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Apply by plan</source>
        <translation>Nach Plan anwenden</translation>
    </message>
    <message>
        <source>%1 refused: the site view is already working</source>
        <translation>%1 abgelehnt: die Anlagenansicht arbeitet bereits</translation>
    </message>
    <message>
        <source>%1 refused: %2</source>
        <translation>%1 abgelehnt: %2</translation>
    </message>
    <message>
        <source>Assign by plan</source>
        <translation>Nach Plan zuweisen</translation>
    </message>
    <message>
        <source>%1 refused: no such door in the plan</source>
        <translation>%1 abgelehnt: diese Tür gibt es im Plan nicht</translation>
    </message>
    <message>
        <source>%1: nothing answers at %2; connect the reader at %3</source>
        <translation>%1: unter %2 antwortet nichts; den Leser an %3 anschließen</translation>
    </message>
    <message>
        <source>%1: %2 has its number %3, but not its group&apos;s settings: %4</source>
        <translation>%1: %2 hat seine Nummer %3, aber nicht die Einstellungen seiner Gruppe: %4</translation>
    </message>
    <message>
        <source>%1: %2 is done; %3</source>
        <translation>%1: %2 ist fertig; %3</translation>
    </message>
    <message>
        <source>%1: %2 is done; every door of the plan has its reader</source>
        <translation>%1: %2 ist fertig; jede Tür des Plans hat ihren Leser</translation>
    </message>
    <message>
        <source>Assign door</source>
        <translation>Tür zuweisen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Every door of the plan has its reader.</source>
        <translation>Jede Tür des Plans hat ihren Leser.</translation>
    </message>
    <message>
        <source>Group &apos;%1&apos; holds %2, an advanced setting: clear it first</source>
        <translation>Gruppe &apos;%1&apos; enthält %2, eine erweiterte Einstellung: zuerst leeren</translation>
    </message>
    <message>
        <source>Reader %1</source>
        <translation>Leser %1</translation>
    </message>
    <message>
        <source>No reader at a door of group &apos;%1&apos; yet</source>
        <translation>Noch kein Leser an einer Tür der Gruppe &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 of the %2 readers of group &apos;%3&apos; would change</source>
        <translation>%1 der %2 Leser der Gruppe &apos;%3&apos; würden sich ändern</translation>
    </message>
    <message>
        <source>the profile gives no setting a value</source>
        <translation>das Profil gibt keiner Einstellung einen Wert</translation>
    </message>
    <message>
        <source>The plan %1 has changes that are not saved. Save them first?</source>
        <translation>Der Plan %1 hat Änderungen, die nicht gespeichert sind. Zuerst speichern?</translation>
    </message>
    <message>
        <source>(not saved yet)</source>
        <translation>(noch nicht gespeichert)</translation>
    </message>
    <message>
        <source>Plan opened: %1 (%2 doors on %3 bus)</source>
        <translation>Plan geöffnet: %1 (%2 Türen auf %3 Bus)</translation>
    </message>
    <message>
        <source>Plan opened: %1 (%2 doors on %3 buses)</source>
        <translation>Plan geöffnet: %1 (%2 Türen auf %3 Bussen)</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 ist größer als %2 Bytes</translation>
    </message>
    <message>
        <source>Door schedule imported: %1 (%2 doors); Save plan keeps it</source>
        <translation>Türliste importiert: %1 (%2 Türen); Plan speichern behält sie</translation>
    </message>
    <message>
        <source>no plan is open</source>
        <translation>kein Plan ist geöffnet</translation>
    </message>
    <message>
        <source>The plan has no group for a new door</source>
        <translation>Der Plan hat keine Gruppe für eine neue Tür</translation>
    </message>
    <message>
        <source>The reader at %1 on %2 becomes the door (group %3):</source>
        <translation>Der Leser an %1 auf %2 wird die Tür (Gruppe %3):</translation>
    </message>
    <message>
        <source>Door &apos;%1&apos; planned at %2 on %3; Save plan keeps it</source>
        <translation>Tür &apos;%1&apos; an %2 auf %3 geplant; Plan speichern behält sie</translation>
    </message>
    <message>
        <source>The plan has no door &apos;%1&apos;</source>
        <translation>Der Plan hat keine Tür &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Plan door &apos;%1&apos; at %2 on %3 instead of %4?</source>
        <translation>Tür &apos;%1&apos; an %2 auf %3 statt %4 planen?</translation>
    </message>
    <message>
        <source>Door &apos;%1&apos; moved from %2 to %3; Save plan keeps it</source>
        <translation>Tür &apos;%1&apos; von %2 nach %3 verschoben; Plan speichern behält es</translation>
    </message>
    <message>
        <source>The journal cannot be read (%1): no door counts as verified</source>
        <translation>Das Journal kann nicht gelesen werden (%1): keine Tür gilt als verifiziert</translation>
    </message>
    <message>
        <source>The number door &apos;%1&apos; has on %2:</source>
        <translation>Die Nummer, die Tür &apos;%1&apos; auf %2 hat:</translation>
    </message>
    <message>
        <source>Plan not saved yet</source>
        <translation>Plan noch nicht gespeichert</translation>
    </message>
</context>
<context>
    <name>zel::TfrmMain</name>
    <message>
        <source>Read Parameter Completed</source>
        <translation>Lesen der Parameter abgeschlossen</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Ungültige Nummer</translation>
    </message>
    <message>
        <source>Success !!!</source>
        <translation>Erfolg !!!</translation>
    </message>
    <message>
        <source>ZEL Setup</source>
        <translation>ZEL Setup</translation>
    </message>
    <message>
        <source>The site view is still working. Stop it after the current reader and close?

What it has written stays in the journal.</source>
        <translation>Die Anlagenansicht arbeitet noch. Nach dem aktuellen Leser anhalten und schließen?

Was sie geschrieben hat, bleibt im Journal.</translation>
    </message>
    <message>
        <source>Not opened: %1</source>
        <translation>Nicht geöffnet: %1</translation>
    </message>
    <message>
        <source>Open %1 ..</source>
        <translation>Öffne %1 ..</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Log not saved: %1</source>
        <translation>Protokoll nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>The log could not be saved: %1</source>
        <translation>Das Protokoll konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Default values on the page, not written yet</source>
        <translation>Standardwerte auf der Seite, noch nicht geschrieben</translation>
    </message>
    <message>
        <source>Default values on the page (advanced fields left as they are), not written yet</source>
        <translation>Standardwerte auf der Seite (Expertenfelder unverändert), noch nicht geschrieben</translation>
    </message>
    <message>
        <source>Advanced mode on</source>
        <translation>Expertenmodus an</translation>
    </message>
    <message>
        <source>Advanced mode off</source>
        <translation>Expertenmodus aus</translation>
    </message>
    <message>
        <source>Many readers? Site view… (Ctrl+B)</source>
        <translation>Viele Leser? Anlagenansicht… (Strg+B)</translation>
    </message>
    <message>
        <source>Site view (Ctrl+B): many readers, whole buses at once</source>
        <translation>Anlagenansicht (Strg+B): viele Leser, ganze Busse auf einmal</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>Protokoll speichern…</translation>
    </message>
    <message>
        <source>Serial ports…</source>
        <translation>Serielle Anschlüsse…</translation>
    </message>
    <message>
        <source>Traffic monitor…</source>
        <translation>Verkehrsmonitor…</translation>
    </message>
    <message>
        <source>Site…</source>
        <translation>Anlage…</translation>
    </message>
    <message>
        <source>Site view</source>
        <translation>Anlagenansicht</translation>
    </message>
    <message>
        <source>Link down: %1</source>
        <translation>Verbindung unterbrochen: %1</translation>
    </message>
    <message>
        <source>The TCP address is written host,port or host:port, as %1</source>
        <translation>Die TCP-Adresse wird als host,port oder host:port geschrieben, etwa %1</translation>
    </message>
    <message>
        <source>, not present</source>
        <translation>, nicht vorhanden</translation>
    </message>
    <message>
        <source>, set by $ZEL_COM%1</source>
        <translation>, gesetzt durch $ZEL_COM%1</translation>
    </message>
    <message>
        <source>, as chosen under Serial ports…</source>
        <translation>, wie unter Serielle Anschlüsse… gewählt</translation>
    </message>
    <message>
        <source>
Will not open: %1
Fix: %2</source>
        <translation>
Öffnet nicht: %1
Abhilfe: %2</translation>
    </message>
    <message>
        <source>
Right-click: Serial ports…</source>
        <translation>
Rechtsklick: Serielle Anschlüsse…</translation>
    </message>
    <message>
        <source>TCP/IP (TCP): the address beside, host,port; a converter that should be set to 9600 8N2: rfc2217://host:port</source>
        <translation>TCP/IP (TCP): die Adresse daneben, host,port; ein Umsetzer, der auf 9600 8N2 gestellt werden soll: rfc2217://host:port</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>Ursache: %1</translation>
    </message>
    <message>
        <source>Fix: %1</source>
        <translation>Abhilfe: %1</translation>
    </message>
    <message>
        <source>Link down: %1, search stopped at [%2]</source>
        <translation>Verbindung unterbrochen: %1, Suche bei [%2] angehalten</translation>
    </message>
    <message>
        <source>Reader not Found !!</source>
        <translation>Leser nicht gefunden !!</translation>
    </message>
    <message>
        <source>Find %1 [%2] !!</source>
        <translation>%1 [%2] gefunden !!</translation>
    </message>
    <message>
        <source>Line check… in the site view</source>
        <translation>Leitungsprüfung… in der Anlagenansicht</translation>
    </message>
    <message>
        <source>Read ZEL Parameter...</source>
        <translation>Lese ZEL-Parameter...</translation>
    </message>
    <message>
        <source>False !!!</source>
        <translation>Fehler !!!</translation>
    </message>
    <message>
        <source>ZEL Type Error</source>
        <translation>ZEL-Typfehler</translation>
    </message>
    <message>
        <source>[%1] changed since the page was read: </source>
        <translation>[%1] seit dem Lesen der Seite geändert: </translation>
    </message>
    <message>
        <source>Write Parameter</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <source>%1.

Write the page over it?</source>
        <translation>%1.

Die Seite darüber schreiben?</translation>
    </message>
    <message>
        <source>[%1] no Responded !!</source>
        <translation>[%1] keine Antwort !!</translation>
    </message>
    <message>
        <source>%1 from %2 to %3</source>
        <translation>%1 von %2 auf %3</translation>
    </message>
    <message>
        <source>This write changes %1.

Afterwards the reader may no longer answer on this line (at 9600 baud, or without checksums). Write it?</source>
        <translation>Dieses Schreiben ändert %1.

Danach antwortet der Leser auf dieser Leitung womöglich nicht mehr (mit 9600 Baud oder ohne Prüfsummen). Schreiben?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Write ZEL Parameter</source>
        <translation>Schreibe ZEL-Parameter</translation>
    </message>
    <message>
        <source>Write cancelled: nothing sent</source>
        <translation>Schreiben abgebrochen: nichts gesendet</translation>
    </message>
    <message>
        <source>Write Parameter Completed</source>
        <translation>Schreiben der Parameter abgeschlossen</translation>
    </message>
    <message>
        <source>Write Parameter !!</source>
        <translation>Parameter geschrieben !!</translation>
    </message>
    <message>
        <source>Time Out!!</source>
        <translation>Zeitüberschreitung!!</translation>
    </message>
    <message>
        <source>Write Parameter Failed !!</source>
        <translation>Schreiben der Parameter fehlgeschlagen !!</translation>
    </message>
    <message>
        <source>Read back failed: %1</source>
        <translation>Zurücklesen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verifiziert</translation>
    </message>
    <message>
        <source>Read back: %1</source>
        <translation>Zurückgelesen: %1</translation>
    </message>
    <message>
        <source>Auto-Exposure ...</source>
        <translation>Automatische Belichtung ...</translation>
    </message>
    <message>
        <source>the site journal cannot record this write: write without a record?

%1</source>
        <translation>das Journal der Anlage kann dieses Schreiben nicht aufzeichnen: ohne Aufzeichnung schreiben?

%1</translation>
    </message>
    <message>
        <source>Write refused: %1; nothing sent</source>
        <translation>Schreiben abgelehnt: %1; nichts gesendet</translation>
    </message>
    <message>
        <source>Writing without a record: %1</source>
        <translation>Schreiben ohne Aufzeichnung: %1</translation>
    </message>
    <message>
        <source>The journal did not take the write&apos;s outcome: %1</source>
        <translation>Das Journal hat das Ergebnis des Schreibens nicht aufgenommen: %1</translation>
    </message>
    <message>
        <source>[%1] No Responded!!</source>
        <translation>[%1] Keine Antwort!!</translation>
    </message>
    <message>
        <source>Setting refused: %1; nothing sent</source>
        <translation>Setzen abgelehnt: %1; nichts gesendet</translation>
    </message>
    <message>
        <source>[%1] Setting Failed!!</source>
        <translation>[%1] Setzen fehlgeschlagen!!</translation>
    </message>
    <message>
        <source>The journal did not take the renumbering&apos;s outcome: %1</source>
        <translation>Das Journal hat das Ergebnis der Umnummerierung nicht aufgenommen: %1</translation>
    </message>
    <message>
        <source>[%1] is its number already: not renumbered</source>
        <translation>[%1] ist bereits seine Nummer: nicht umnummeriert</translation>
    </message>
    <message>
        <source>[%1] already answers: not renumbered</source>
        <translation>[%1] antwortet bereits: nicht umnummeriert</translation>
    </message>
    <message>
        <source>Setting Completed!!</source>
        <translation>Setzen abgeschlossen!!</translation>
    </message>
    <message>
        <source>[%1] does not answer: renumbering not confirmed</source>
        <translation>[%1] antwortet nicht: Umnummerierung nicht bestätigt</translation>
    </message>
    <message>
        <source>[%1] still answers: renumbering not confirmed</source>
        <translation>[%1] antwortet noch: Umnummerierung nicht bestätigt</translation>
    </message>
    <message>
        <source>Refused: the site view is working on a bus; try again when it has finished</source>
        <translation>Abgelehnt: die Anlagenansicht arbeitet an einem Bus; erneut versuchen, wenn sie fertig ist</translation>
    </message>
    <message>
        <source>Connect to %1 first, then read the reader here</source>
        <translation>Zuerst mit %1 verbinden, dann den Leser hier lesen</translation>
    </message>
    <message>
        <source>Reader [%1] from the site view</source>
        <translation>Leser [%1] aus der Anlagenansicht</translation>
    </message>
    <message>
        <source>Profiles (*.json);;All files (*)</source>
        <translation>Profile (*.json);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Profil speichern</translation>
    </message>
    <message>
        <source>Save profile: cancelled, nothing saved</source>
        <translation>Profil speichern: abgebrochen, nichts gespeichert</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Profil laden</translation>
    </message>
    <message>
        <source>Load profile: cancelled, the page is unchanged</source>
        <translation>Profil laden: abgebrochen, die Seite ist unverändert</translation>
    </message>
    <message>
        <source>Left out of the profile: %1</source>
        <translation>Nicht ins Profil aufgenommen: %1</translation>
    </message>
    <message>
        <source>Profile not saved: %1</source>
        <translation>Profil nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>The profile was not saved: %1</source>
        <translation>Das Profil wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Profile saved: %1, %2 settings%3</source>
        <translation>Profil gespeichert: %1, %2 Einstellungen%3</translation>
    </message>
    <message>
        <source> (EXP_BRIGHTNESS and EXP_GAIN left out)</source>
        <translation> (EXP_BRIGHTNESS und EXP_GAIN ausgelassen)</translation>
    </message>
    <message>
        <source>Profile refused: %1</source>
        <translation>Profil abgelehnt: %1</translation>
    </message>
    <message>
        <source>The profile was refused: %1</source>
        <translation>Das Profil wurde abgelehnt: %1</translation>
    </message>
    <message>
        <source>Advanced mode is off; these settings were left as they are: %1</source>
        <translation>Der Expertenmodus ist aus; diese Einstellungen blieben unverändert: %1</translation>
    </message>
    <message>
        <source>Profile loaded: %1, %2 settings on the page, not written yet</source>
        <translation>Profil geladen: %1, %2 Einstellungen auf der Seite, noch nicht geschrieben</translation>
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
        <translation>Richt.</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Leser</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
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
        <translation>Verkehrsmonitor</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>all</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <source>Reader:</source>
        <translation>Leser:</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Save traffic</source>
        <translation>Verkehr speichern</translation>
    </message>
    <message>
        <source>Capture files (*.pcap);;CSV files (*.csv);;All files (*)</source>
        <translation>Mitschnittdateien (*.pcap);;CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Traffic not saved: </source>
        <translation>Verkehr nicht gespeichert: </translation>
    </message>
    <message>
        <source>The traffic could not be saved: </source>
        <translation>Der Verkehr ließ sich nicht speichern: </translation>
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
        <translation>Leser</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Beantwortet</translation>
    </message>
    <message>
        <source>Lost %</source>
        <translation>Verloren %</translation>
    </message>
    <message>
        <source>95 % margin</source>
        <translation>95-%-Spanne</translation>
    </message>
    <message>
        <source>Bad sums</source>
        <translation>Falsche Summen</translation>
    </message>
    <message>
        <source>Garbled</source>
        <translation>Verstümmelt</translation>
    </message>
    <message>
        <source>RTT last</source>
        <translation>RTT zuletzt</translation>
    </message>
    <message>
        <source>RTT median</source>
        <translation>RTT Median</translation>
    </message>
    <message>
        <source>RTT max</source>
        <translation>RTT max</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Select readers and press Watch: each is probed once a round until stopped. Move a cable and see the effect.</source>
        <translation>Leser wählen und Beobachten drücken: jeder wird einmal pro Runde abgefragt, bis angehalten. Ein Kabel bewegen und die Wirkung sehen.</translation>
    </message>
    <message>
        <source>A round every so often: each reader watched is probed once a round</source>
        <translation>Eine Runde in diesem Abstand: jeder beobachtete Leser wird einmal pro Runde abgefragt</translation>
    </message>
    <message>
        <source>&amp;Stop watching</source>
        <translation>Beobachten &amp;stoppen</translation>
    </message>
    <message>
        <source>End the watch after the probe in progress (Alt+S; Esc stops any job)</source>
        <translation>Das Beobachten nach der laufenden Abfrage beenden (Alt+S; Esc hält jede Arbeit an)</translation>
    </message>
    <message>
        <source>&amp;Every:</source>
        <translation>&amp;Alle:</translation>
    </message>
    <message>
        <source>Watching: the first round is on its way</source>
        <translation>Beobachte: die erste Runde läuft</translation>
    </message>
</context>
<context>
    <name>zelctl</name>
    <message>
        <source>listening; Ctrl-C ends</source>
        <translation>lausche; Strg-C beendet</translation>
    </message>
    <message>
        <source>no serial port found: plug the adapter in</source>
        <translation>kein serieller Anschluss gefunden: den Adapter einstecken</translation>
    </message>
    <message>
        <source>zelctl doctor -p PORT says what to do about a port that is not OK</source>
        <translation>zelctl doctor -p PORT sagt, was bei einem Anschluss zu tun ist, der nicht OK ist</translation>
    </message>
    <message numerus="yes">
        <source>%n reader(s) found</source>
        <translation>
            <numerusform>%n Leser gefunden</numerusform>
            <numerusform>%n Leser gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>not a terminal: use --yes</source>
        <translation>kein Terminal: --yes verwenden</translation>
    </message>
    <message>
        <source>no command given (see zelctl --help)</source>
        <translation>kein Befehl angegeben (siehe zelctl --help)</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (see zelctl --help)</source>
        <translation>unbekannter Befehl &apos;%1&apos; (siehe zelctl --help)</translation>
    </message>
    <message>
        <source>report written to %1</source>
        <translation>Bericht geschrieben nach %1</translation>
    </message>
    <message>
        <source> is required</source>
        <translation> ist erforderlich</translation>
    </message>
    <message>
        <source>-a: this command works on one reader; give one number</source>
        <translation>-a: dieser Befehl arbeitet an einem Leser; eine Nummer angeben</translation>
    </message>
    <message>
        <source> given twice with different values (&apos;</source>
        <translation> zweimal mit verschiedenen Werten angegeben (&apos;</translation>
    </message>
    <message>
        <source>&apos; and &apos;</source>
        <translation>&apos; und &apos;</translation>
    </message>
    <message>
        <source>port </source>
        <translation>Anschluss </translation>
    </message>
    <message>
        <source>-p </source>
        <translation>-p </translation>
    </message>
    <message>
        <source> and -p </source>
        <translation> und -p </translation>
    </message>
    <message>
        <source> are the same bus; give each bus once</source>
        <translation> sind derselbe Bus; jeden Bus einmal angeben</translation>
    </message>
    <message>
        <source>--format: expected table, hex or jsonl, got &apos;</source>
        <translation>--format: erwartet table, hex oder jsonl, erhalten &apos;</translation>
    </message>
    <message>
        <source>--format: expected table, json, jsonl or csv, got &apos;</source>
        <translation>--format: erwartet table, json, jsonl oder csv, erhalten &apos;</translation>
    </message>
    <message>
        <source>--pcap: give a FILE</source>
        <translation>--pcap: eine FILE angeben</translation>
    </message>
    <message>
        <source>--progress: expected auto, always or never, got &apos;</source>
        <translation>--progress: erwartet auto, always oder never, erhalten &apos;</translation>
    </message>
    <message>
        <source>--pcap: </source>
        <translation>--pcap: </translation>
    </message>
    <message>
        <source> keeps no capture</source>
        <translation> behält keinen Mitschnitt</translation>
    </message>
    <message>
        <source>-p PORT is required: COMn, a device path or host:port</source>
        <translation>-p PORT ist erforderlich: COMn, ein Gerätepfad oder host:port</translation>
    </message>
    <message>
        <source> works on one bus; give one -p</source>
        <translation> arbeitet an einem Bus; ein -p angeben</translation>
    </message>
    <message>
        <source>--model: expected t, std or both, got &apos;</source>
        <translation>--model: erwartet t, std oder both, erhalten &apos;</translation>
    </message>
    <message>
        <source>--line: expected auto, got &apos;</source>
        <translation>--line: erwartet auto, erhalten &apos;</translation>
    </message>
    <message>
        <source>--timeout: not with --line auto (each setting&apos;s pace sets the wait)</source>
        <translation>--timeout: nicht mit --line auto (das Tempo jeder Einstellung bestimmt die Wartezeit)</translation>
    </message>
    <message>
        <source>--report-lang: expected one of </source>
        <translation>--report-lang: erwartet eine von </translation>
    </message>
    <message>
        <source>, got &apos;</source>
        <translation>, erhalten &apos;</translation>
    </message>
    <message>
        <source>: give one </source>
        <translation>: eine angeben: </translation>
    </message>
    <message>
        <source>: unexpected argument &apos;</source>
        <translation>: unerwartetes Argument &apos;</translation>
    </message>
    <message>
        <source>-o: the extension names the format: .json, .csv, .html or .pdf</source>
        <translation>-o: die Endung nennt das Format: .json, .csv, .html oder .pdf</translation>
    </message>
    <message>
        <source>--report: the extension names the format: .json, .csv, .html or .pdf</source>
        <translation>--report: die Endung nennt das Format: .json, .csv, .html oder .pdf</translation>
    </message>
    <message>
        <source>--plan: </source>
        <translation>--plan: </translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source> (see zelctl </source>
        <translation> (siehe zelctl </translation>
    </message>
    <message>
        <source> --help)</source>
        <translation> --help)</translation>
    </message>
    <message>
        <source>: expected </source>
        <translation>: erwartet </translation>
    </message>
    <message>
        <source>invalid profile: </source>
        <translation>ungültiges Profil: </translation>
    </message>
    <message>
        <source> does not answer</source>
        <translation> antwortet nicht</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>kein Dateiname</translation>
    </message>
    <message>
        <source>no directory </source>
        <translation>kein Verzeichnis </translation>
    </message>
    <message>
        <source>directory </source>
        <translation>Verzeichnis </translation>
    </message>
    <message>
        <source> is not writable</source>
        <translation> ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>: cannot write &apos;</source>
        <translation>: kann nicht schreiben: &apos;</translation>
    </message>
    <message>
        <source>&apos; is the </source>
        <translation>&apos; ist die Datei </translation>
    </message>
    <message>
        <source> being read; choose another file</source>
        <translation>, die gelesen wird; eine andere Datei wählen</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source> name the same file &apos;</source>
        <translation> nennen dieselbe Datei &apos;</translation>
    </message>
    <message>
        <source>; going on without a capture</source>
        <translation>; weiter ohne Mitschnitt</translation>
    </message>
    <message>
        <source>; no capture is kept, the run goes on</source>
        <translation>; kein Mitschnitt wird behalten, der Lauf geht weiter</translation>
    </message>
    <message>
        <source>report: </source>
        <translation>Bericht: </translation>
    </message>
    <message>
        <source>--plan: the plan&apos;s buses stand in for -p; give one of them</source>
        <translation>--plan: die Busse des Plans treten an die Stelle von -p; geben Sie nur eines an</translation>
    </message>
    <message>
        <source>the profile&apos;s %1 left alone: each reader keeps its own auto-exposure result (--include-exposure writes them)</source>
        <translation>%1 des Profils unberührt: jeder Leser behält sein eigenes Ergebnis der automatischen Belichtung (--include-exposure schreibt sie)</translation>
    </message>
    <message>
        <source> (dry run: nothing written)</source>
        <translation> (Probelauf: nichts geschrieben)</translation>
    </message>
    <message>
        <source>no backup file; the journal records the readers all the same, for undo</source>
        <translation>keine Sicherungsdatei; das Journal hält die Leser trotzdem fest, zum Rückgängigmachen</translation>
    </message>
    <message>
        <source>give one of them</source>
        <translation>eines davon angeben</translation>
    </message>
    <message>
        <source>give a FILE</source>
        <translation>eine DATEI angeben</translation>
    </message>
    <message>
        <source>the plan&apos;s doors stand in for -a; give one of them</source>
        <translation>die Türen des Plans ersetzen -a; eines davon angeben</translation>
    </message>
    <message>
        <source>the plan&apos;s doors stand in for --numbers; give one of them</source>
        <translation>die Türen des Plans ersetzen --numbers; eines davon angeben</translation>
    </message>
    <message>
        <source>Enter when it is connected; s skips the door, b goes back, q ends: </source>
        <translation>Enter, wenn er angeschlossen ist; s überspringt die Tür, b geht zurück, q beendet: </translation>
    </message>
    <message>
        <source>the journal cannot be read (%1): every door is walked from the first</source>
        <translation>das Journal kann nicht gelesen werden (%1): alle Türen werden ab der ersten durchgegangen</translation>
    </message>
    <message>
        <source>every door of the plan has its reader</source>
        <translation>jede Tür des Plans hat ihren Leser</translation>
    </message>
    <message>
        <source>%1 of %2 doors have their reader; %3 left</source>
        <translation>%1 von %2 Türen haben ihren Leser; %3 übrig</translation>
    </message>
    <message>
        <source>waiting for readers at %1; connect them one at a time (Ctrl-C ends)</source>
        <translation>warte auf Leser an %1; einzeln anschließen (Strg-C beendet)</translation>
    </message>
    <message>
        <source>%1 doors on %2 buses in %3 groups imported into %4</source>
        <translation>%1 Türen auf %2 Bussen in %3 Gruppen nach %4 importiert</translation>
    </message>
    <message>
        <source>--columns and --base are for plan import</source>
        <translation>--columns und --base sind für plan import</translation>
    </message>
    <message>
        <source>plan check prints its doors; plan export -o FILE writes them</source>
        <translation>plan check gibt seine Türen aus; plan export -o DATEI schreibt sie</translation>
    </message>
    <message>
        <source>the extension names the format: .csv or .xlsx</source>
        <translation>die Endung nennt das Format: .csv oder .xlsx</translation>
    </message>
    <message>
        <source>%1 has no buses</source>
        <translation>%1 hat keine Busse</translation>
    </message>
    <message>
        <source>; the as-built list is in </source>
        <translation>; die Bestandsliste steht in </translation>
    </message>
    <message>
        <source>the journal cannot be opened (%1): no door counts as verified</source>
        <translation>das Journal kann nicht geöffnet werden (%1): keine Tür gilt als verifiziert</translation>
    </message>
    <message>
        <source>the journal cannot be read (%1): no door counts as verified</source>
        <translation>das Journal kann nicht gelesen werden (%1): keine Tür gilt als verifiziert</translation>
    </message>
</context>
</TS>
