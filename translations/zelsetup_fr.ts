<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Help</name>
    <message>
        <source>About ZEL Setup</source>
        <translation>À propos de ZEL Setup</translation>
    </message>
    <message>
        <source>&lt;b&gt;ZEL Setup&lt;/b&gt; %1&lt;br&gt;Commissions fingerprint readers of the ZEL family over a serial line or TCP.</source>
        <translation>&lt;b&gt;ZEL Setup&lt;/b&gt; %1&lt;br&gt;Met en service les lecteurs d&apos;empreintes de la famille ZEL par ligne série ou TCP.</translation>
    </message>
    <message>
        <source>Installer&apos;s guide</source>
        <translation>Guide de l&apos;installateur</translation>
    </message>
    <message>
        <source>The installer&apos;s guide is not installed here.</source>
        <translation>Le guide de l&apos;installateur n&apos;est pas installé ici.</translation>
    </message>
    <message>
        <source>About ZEL Setup…</source>
        <translation>À propos de ZEL Setup…</translation>
    </message>
</context>
<context>
    <name>HelpText</name>
    <message>
        <source>apply a profile to many readers, verified</source>
        <translation>appliquer un profil à plusieurs lecteurs, vérifié</translation>
    </message>
    <message>
        <source>number new readers one by one as they are connected</source>
        <translation>numéroter les nouveaux lecteurs un par un, à mesure qu&apos;ils sont raccordés</translation>
    </message>
    <message>
        <source>keep what readers hold, whole, in a file</source>
        <translation>conserver le contenu complet des lecteurs dans un fichier</translation>
    </message>
    <message>
        <source>say why a port or address cannot be used, and the fix</source>
        <translation>dire pourquoi un port ou une adresse est inutilisable, et comment y remédier</translation>
    </message>
    <message>
        <source>run a reader&apos;s auto exposure</source>
        <translation>lancer l&apos;exposition automatique d&apos;un lecteur</translation>
    </message>
    <message>
        <source>judge the link to each reader and each bus, with the reason and a fix</source>
        <translation>évaluer la liaison avec chaque lecteur et chaque bus, avec la cause et le remède</translation>
    </message>
    <message>
        <source>list the operations the journal holds</source>
        <translation>lister les opérations que contient le journal</translation>
    </message>
    <message>
        <source>print the frames that pass on a bus</source>
        <translation>afficher les trames qui passent sur un bus</translation>
    </message>
    <message>
        <source>list the serial ports and whether this user can open them</source>
        <translation>lister les ports série et si cet utilisateur peut les ouvrir</translation>
    </message>
    <message>
        <source>save, show and compare profiles of settings</source>
        <translation>enregistrer, afficher et comparer des profils de paramètres</translation>
    </message>
    <message>
        <source>print the settings of readers</source>
        <translation>afficher les paramètres des lecteurs</translation>
    </message>
    <message>
        <source>give a reader a new number</source>
        <translation>donner un nouveau numéro à un lecteur</translation>
    </message>
    <message>
        <source>write a commissioning report</source>
        <translation>rédiger un rapport de mise en service</translation>
    </message>
    <message>
        <source>bring readers back to what a backup holds, verified</source>
        <translation>ramener les lecteurs à l&apos;état d&apos;une sauvegarde, vérifié</translation>
    </message>
    <message>
        <source>find the readers that answer on one or more buses</source>
        <translation>trouver les lecteurs qui répondent sur un ou plusieurs bus</translation>
    </message>
    <message>
        <source>take back the last operation that wrote readers</source>
        <translation>annuler la dernière opération qui a écrit dans des lecteurs</translation>
    </message>
    <message>
        <source>change settings of a reader by name, verified</source>
        <translation>modifier les paramètres d&apos;un lecteur par leur nom, vérifié</translation>
    </message>
    <message>
        <source>The bus: COMn, a device path or host:port. Repeat for more buses.</source>
        <translation>Le bus : COMn, un chemin de périphérique ou hôte:port. À répéter pour d&apos;autres bus.</translation>
    </message>
    <message>
        <source>Output: table, json, jsonl or csv (default: table on a terminal, json otherwise).</source>
        <translation>Sortie : table, json, jsonl ou csv (par défaut : table sur un terminal, json sinon).</translation>
    </message>
    <message>
        <source>Only errors on stderr.</source>
        <translation>Seulement les erreurs sur stderr.</translation>
    </message>
    <message>
        <source>Each exchange on stderr; -vv also the frames in hex.</source>
        <translation>Chaque échange sur stderr ; -vv aussi les trames en hexadécimal.</translation>
    </message>
    <message>
        <source>Progress bar on stderr: auto (when stderr is a terminal), always or never.</source>
        <translation>Barre de progression sur stderr : auto (si stderr est un terminal), always ou never.</translation>
    </message>
    <message>
        <source>Probe time limit while searching (scan, read, apply, report, assign, backup, restore, undo; health: a reply after it is late), %1-%2; default %3, the protocol&apos;s (scan: chosen from the bus). It bounds the wait for a reply to begin: one that has begun is waited for to its end at the readers&apos; line&apos;s pace. Every other exchange keeps the protocol&apos;s own limits.</source>
        <translation>Délai de sondage pendant la recherche (scan, read, apply, report, assign, backup, restore, undo ; health : une réponse au-delà est en retard), %1-%2 ; par défaut %3, celui du protocole (scan : choisi selon le bus). Il borne l&apos;attente du début d&apos;une réponse : une réponse commencée est attendue jusqu&apos;à sa fin au rythme de la ligne des lecteurs. Tout autre échange garde les délais propres au protocole.</translation>
    </message>
    <message>
        <source>Also write every frame of the run to FILE as a capture (pcap, link type USER0) for Wireshark with tools/wireshark/zel.lua.</source>
        <translation>Écrire aussi chaque trame de l&apos;exécution dans FILE comme capture (pcap, type de lien USER0) pour Wireshark avec tools/wireshark/zel.lua.</translation>
    </message>
    <message>
        <source>The language of tables, notes, errors and help: en, de, fr or es (default: the locale&apos;s, from LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV and exit codes never change with it.</source>
        <translation>La langue des tableaux, remarques, erreurs et de l&apos;aide : en, de, fr ou es (par défaut : celle de la locale, d&apos;après LANGUAGE, LC_ALL, LC_MESSAGES, LANG). JSON, CSV et codes de retour ne changent jamais avec elle.</translation>
    </message>
    <message>
        <source>This text.</source>
        <translation>Ce texte.</translation>
    </message>
    <message>
        <source>The version.</source>
        <translation>La version.</translation>
    </message>
    <message>
        <source>find the readers that answer, with model and round trip</source>
        <translation>trouver les lecteurs qui répondent, avec modèle et aller-retour</translation>
    </message>
    <message>
        <source>probe readers round by round: each link&apos;s losses and round trips, judged</source>
        <translation>sonder les lecteurs tour par tour : pertes et allers-retours de chaque liaison, évalués</translation>
    </message>
    <message>
        <source>print a reader&apos;s nineteen settings</source>
        <translation>afficher les dix-neuf paramètres d&apos;un lecteur</translation>
    </message>
    <message>
        <source>change settings by name (read-modify-write, read back and verify)</source>
        <translation>modifier des paramètres par leur nom (lire, modifier, écrire, relire et vérifier)</translation>
    </message>
    <message>
        <source>give a reader a new number and confirm it answers there</source>
        <translation>donner un nouveau numéro à un lecteur et confirmer qu&apos;il y répond</translation>
    </message>
    <message>
        <source>number new readers that all answer at the same number, one by one</source>
        <translation>numéroter un par un les nouveaux lecteurs qui répondent tous au même numéro</translation>
    </message>
    <message>
        <source>run a reader&apos;s auto exposure; --save keeps brightness and gain</source>
        <translation>lancer l&apos;exposition automatique d&apos;un lecteur ; --save garde luminosité et gain</translation>
    </message>
    <message>
        <source>save a reader&apos;s settings to a profile, show one, diff one with a reader</source>
        <translation>enregistrer les paramètres d&apos;un lecteur dans un profil, en afficher un, en comparer un avec un lecteur</translation>
    </message>
    <message>
        <source>apply a profile to every reader of a list, verified, with a summary</source>
        <translation>appliquer un profil à chaque lecteur d&apos;une liste, vérifié, avec un résumé</translation>
    </message>
    <message>
        <source>write a commissioning report (.json, .csv, .html, .pdf)</source>
        <translation>rédiger un rapport de mise en service (.json, .csv, .html, .pdf)</translation>
    </message>
    <message>
        <source>keep every reader&apos;s whole block in a file; backup list shows those kept</source>
        <translation>conserver le bloc complet de chaque lecteur dans un fichier ; backup list montre ceux conservés</translation>
    </message>
    <message>
        <source>bring readers back to a backup, verified</source>
        <translation>ramener les lecteurs à une sauvegarde, vérifié</translation>
    </message>
    <message>
        <source>take back the last operation that wrote readers, from the journal</source>
        <translation>annuler, d&apos;après le journal, la dernière opération qui a écrit dans des lecteurs</translation>
    </message>
    <message>
        <source>list the journal&apos;s operations, newest first</source>
        <translation>lister les opérations du journal, les plus récentes d&apos;abord</translation>
    </message>
    <message>
        <source>print every frame that passes on a bus, sending nothing</source>
        <translation>afficher chaque trame qui passe sur un bus, sans rien envoyer</translation>
    </message>
    <message>
        <source>EXIT STATUS</source>
        <translation>CODE DE RETOUR</translation>
    </message>
    <message>
        <source>all done</source>
        <translation>tout est fait</translation>
    </message>
    <message>
        <source>some readers failed (no reply, a refused reply or write), or a file could not be
        written (a report, a profile, the capture)</source>
        <translation>certains lecteurs ont échoué (pas de réponse, réponse ou écriture refusée), ou un fichier n&apos;a
        pas pu être écrit (un rapport, un profil, la capture)</translation>
    </message>
    <message>
        <source>usage error: unknown option or setting, value out of range, bad list</source>
        <translation>erreur d&apos;utilisation : option ou paramètre inconnu, valeur hors limites, liste invalide</translation>
    </message>
    <message>
        <source>verification mismatch: a reader read back other values than were written</source>
        <translation>vérification en écart : un lecteur a relu d&apos;autres valeurs que celles écrites</translation>
    </message>
    <message>
        <source>no reader answered</source>
        <translation>aucun lecteur n&apos;a répondu</translation>
    </message>
    <message>
        <source>port missing or unreachable</source>
        <translation>port absent ou injoignable</translation>
    </message>
    <message>
        <source>permission denied on the port</source>
        <translation>permission refusée sur le port</translation>
    </message>
    <message>
        <source>port busy (open in this or another program)</source>
        <translation>port occupé (ouvert dans ce programme ou un autre)</translation>
    </message>
    <message>
        <source>stopped by Ctrl-C before the work was done (what was found is still printed and a
        report asked for is written; for assign and monitor this is the normal end: 0)</source>
        <translation>arrêté par Ctrl-C avant la fin du travail (ce qui a été trouvé est tout de même affiché et un
        rapport demandé est écrit ; pour assign et monitor c&apos;est la fin normale : 0)</translation>
    </message>
    <message>
        <source>    %1 stopped by SIGTERM, %2 by SIGHUP, as with Ctrl-C
</source>
        <translation>    %1 arrêté par SIGTERM, %2 par SIGHUP, comme avec Ctrl-C
</translation>
    </message>
    <message>
        <source>commission ZEL fingerprint readers from the command line</source>
        <translation>mettre en service des lecteurs d&apos;empreintes ZEL en ligne de commande</translation>
    </message>
    <message>
        <source>COMMANDS</source>
        <translation>COMMANDES</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NOM</translation>
    </message>
    <message>
        <source>SYNOPSIS</source>
        <translation>SYNOPSIS</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>EXAMPLES</source>
        <translation>EXEMPLES</translation>
    </message>
    <message>
        <source>invalid profile, backup, plan or door schedule (the message names the offending
        key, or the row and column)</source>
        <translation>profil, sauvegarde, plan ou tableau des portes invalide (le message nomme la clé
        fautive, ou la ligne et la colonne)</translation>
    </message>
    <message>
        <source>plan check: a door of the plan is not done</source>
        <translation>plan check : une porte du plan n&apos;est pas terminée</translation>
    </message>
    <message>
        <source>Reader numbers: N, a LIST or all.</source>
        <translation>Numéros de lecteur : N, une LIST ou all.</translation>
    </message>
    <message>
        <source>Probe with 88 (t), 49 (std) or 88 then 49 (both).</source>
        <translation>Sonder avec 88 (t), 49 (std) ou 88 puis 49 (both).</translation>
    </message>
    <message>
        <source>Stop after N readers are found.</source>
        <translation>Arrêter après N lecteurs trouvés.</translation>
    </message>
    <message>
        <source>auto: find the speed and format the readers answer at (tries 1200-115200 baud, 8N1, 8N2, 8E1, 8O1; never on plain TCP).</source>
        <translation>auto : trouver la vitesse et le format auxquels les lecteurs répondent (essaie 1200-115200 bauds, 8N1, 8N2, 8E1, 8O1 ; jamais en TCP simple).</translation>
    </message>
    <message>
        <source>Also the 64 bytes of the block in hex.</source>
        <translation>Aussi les 64 octets du bloc en hexadécimal.</translation>
    </message>
    <message>
        <source>A setting to change; repeatable.</source>
        <translation>Un réglage à changer ; répétable.</translation>
    </message>
    <message>
        <source>Allow the five advanced settings.</source>
        <translation>Autoriser les cinq réglages avancés.</translation>
    </message>
    <message>
        <source>The new reader number.</source>
        <translation>Le nouveau numéro de lecteur.</translation>
    </message>
    <message>
        <source>The number new readers answer at.</source>
        <translation>Le numéro auquel répondent les nouveaux lecteurs.</translation>
    </message>
    <message>
        <source>The numbers to hand out, in order.</source>
        <translation>Les numéros à attribuer, dans l&apos;ordre.</translation>
    </message>
    <message>
        <source>Write brightness and gain into the reader (verified).</source>
        <translation>Écrire la luminosité et le gain dans le lecteur (vérifié).</translation>
    </message>
    <message>
        <source>Also EXP_BRIGHTNESS and EXP_GAIN, each reader&apos;s own auto-exposure result.</source>
        <translation>Aussi EXP_BRIGHTNESS et EXP_GAIN, le résultat d&apos;exposition automatique propre à chaque lecteur.</translation>
    </message>
    <message>
        <source>The file to write.</source>
        <translation>Le fichier à écrire.</translation>
    </message>
    <message>
        <source>Compare only; send no write.</source>
        <translation>Comparer seulement ; n&apos;envoyer aucune écriture.</translation>
    </message>
    <message>
        <source>Write without asking.</source>
        <translation>Écrire sans demander.</translation>
    </message>
    <message>
        <source>Also write a report to FILE.</source>
        <translation>Écrire aussi un rapport dans FILE.</translation>
    </message>
    <message>
        <source>The operator&apos;s name for the report.</source>
        <translation>Le nom de l&apos;opérateur pour le rapport.</translation>
    </message>
    <message>
        <source>The report&apos;s language: en, de, fr or es (default: zelctl&apos;s).</source>
        <translation>La langue du rapport : en, de, fr ou es (par défaut : celle de zelctl).</translation>
    </message>
    <message>
        <source>The site&apos;s name for the report.</source>
        <translation>Le nom du site pour le rapport.</translation>
    </message>
    <message>
        <source>Write the backup of the readers about to change to FILE instead of a new file in the kept backups.</source>
        <translation>Écrire la sauvegarde des lecteurs sur le point de changer dans FILE au lieu d&apos;un nouveau fichier parmi les sauvegardes conservées.</translation>
    </message>
    <message>
        <source>Write without a backup first (undo then has nothing to restore).</source>
        <translation>Écrire sans sauvegarde préalable (l&apos;annulation n&apos;a alors rien à restaurer).</translation>
    </message>
    <message>
        <source>The readers of the backup to restore (default: all).</source>
        <translation>Les lecteurs de la sauvegarde à restaurer (par défaut : tous).</translation>
    </message>
    <message>
        <source>Also restore the five advanced settings.</source>
        <translation>Restaurer aussi les cinq réglages avancés.</translation>
    </message>
    <message>
        <source>Write only the nineteen settings; the reader keeps its other words.</source>
        <translation>Écrire seulement les dix-neuf réglages ; le lecteur garde ses autres mots.</translation>
    </message>
    <message>
        <source>The backed-up reader whose settings go onto --to.</source>
        <translation>Le lecteur sauvegardé dont les réglages vont sur --to.</translation>
    </message>
    <message>
        <source>The reader that gets them.</source>
        <translation>Le lecteur qui les reçoit.</translation>
    </message>
    <message>
        <source>The backup file to write.</source>
        <translation>Le fichier de sauvegarde à écrire.</translation>
    </message>
    <message>
        <source>Go back to journal entry ID: undo it and every later operation, newest first.</source>
        <translation>Revenir à l&apos;entrée de journal ID : l&apos;annuler ainsi que toute opération suivante, la plus récente d&apos;abord.</translation>
    </message>
    <message>
        <source>Write only the nineteen settings, also into a reader that is not the one recorded.</source>
        <translation>Écrire seulement les dix-neuf réglages, même dans un lecteur qui n&apos;est pas celui enregistré.</translation>
    </message>
    <message>
        <source>Probe each reader N times, round by round.</source>
        <translation>Sonder chaque lecteur N fois, tour par tour.</translation>
    </message>
    <message>
        <source>Also read each reader&apos;s parameter block each round.</source>
        <translation>Lire aussi le bloc de paramètres de chaque lecteur à chaque tour.</translation>
    </message>
    <message>
        <source>Probe each reader once a round, a round every interval, and show the counters live until Ctrl-C.</source>
        <translation>Sonder chaque lecteur une fois par tour, un tour à chaque intervalle, et montrer les compteurs en direct jusqu&apos;à Ctrl-C.</translation>
    </message>
    <message>
        <source>With --watch: a round every MS milliseconds.</source>
        <translation>Avec --watch : un tour toutes les MS millisecondes.</translation>
    </message>
    <message>
        <source>With --watch: stop after N rounds.</source>
        <translation>Avec --watch : arrêter après N tours.</translation>
    </message>
    <message>
        <source>plan import: the schedule&apos;s column of each field, FIELD=COLUMN,...</source>
        <translation>plan import : la colonne de la liste pour chaque champ, FIELD=COLUMN,...</translation>
    </message>
    <message>
        <source>The door plan: its buses stand in for -p, its doors name the readers.</source>
        <translation>Le plan des portes : ses bus tiennent lieu de -p, ses portes nomment les lecteurs.</translation>
    </message>
    <message>
        <source>plan import: the plan whose site, buses and groups the doors go on.</source>
        <translation>plan import : le plan sur le site, les bus et les groupes duquel vont les portes.</translation>
    </message>
    <message>
        <source>check a door plan&apos;s doors, import a door schedule, export the as-built list</source>
        <translation>vérifier les portes d&apos;un plan, importer une liste des portes, exporter la liste telle que construite</translation>
    </message>
</context>
<context>
    <name>LanguageMenu</name>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>The system&apos;s</source>
        <translation>Celle du système</translation>
    </message>
    <message>
        <source>The window speaks %1 from its next start.</source>
        <translation>La fenêtre parlera %1 dès son prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>Bus map</source>
        <translation>Carte du bus</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Lecteurs</translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Settings changed</source>
        <translation>Paramètres modifiés</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>Opérations</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Modifications</translation>
    </message>
    <message>
        <source>Bus quality</source>
        <translation>Qualité du bus</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Signatures</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Installer</source>
        <translation>Installateur</translation>
    </message>
    <message>
        <source>Site manager</source>
        <translation>Responsable du site</translation>
    </message>
    <message>
        <source>ZEL commissioning report</source>
        <translation>Rapport de mise en service ZEL</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Outil</translation>
    </message>
    <message>
        <source>Connections</source>
        <translation>Connexions</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarde</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Porte</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Portes</translation>
    </message>
</context>
<context>
    <name>zel::BusMapWidget</name>
    <message>
        <source>Bus map</source>
        <translation>Carte du bus</translation>
    </message>
    <message>
        <source>, missing: </source>
        <translation>, manquant : </translation>
    </message>
    <message>
        <source>no door planned, </source>
        <translation>aucune porte prévue, </translation>
    </message>
</context>
<context>
    <name>zel::ConnectionPanel</name>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Déconnecter</translation>
    </message>
    <message>
        <source>Search Range</source>
        <translation>Plage de recherche</translation>
    </message>
    <message>
        <source>Start No.</source>
        <translation>N° début</translation>
    </message>
    <message>
        <source>End No.</source>
        <translation>N° fin</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>zel::LinkPlot</name>
    <message>
        <source>Loss and round trip over time</source>
        <translation>Pertes et aller-retour dans le temps</translation>
    </message>
</context>
<context>
    <name>zel::LinkStatsModel</name>
    <message>
        <source>Reader</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Envoyées</translation>
    </message>
    <message>
        <source>In time</source>
        <translation>À temps</translation>
    </message>
    <message>
        <source>Late</source>
        <translation>En retard</translation>
    </message>
    <message>
        <source>No reply</source>
        <translation>Sans réponse</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>Somme de contrôle</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Stray</source>
        <translation>Parasites</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Bruit</translation>
    </message>
    <message>
        <source>RTT min</source>
        <translation>RTT min</translation>
    </message>
    <message>
        <source>median</source>
        <translation>médiane</translation>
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
        <translation>Le numéro du lecteur</translation>
    </message>
    <message>
        <source>Requests sent to it</source>
        <translation>Requêtes qui lui ont été envoyées</translation>
    </message>
    <message>
        <source>Replies that came within the limit and were believed</source>
        <translation>Réponses arrivées dans le délai et acceptées</translation>
    </message>
    <message>
        <source>Replies that came after the limit</source>
        <translation>Réponses arrivées après le délai</translation>
    </message>
    <message>
        <source>Requests that got nothing</source>
        <translation>Requêtes restées sans rien</translation>
    </message>
    <message>
        <source>Replies refused: the checksum did not match</source>
        <translation>Réponses refusées : la somme de contrôle ne correspondait pas</translation>
    </message>
    <message>
        <source>Replies refused or garbled: the length did not fit</source>
        <translation>Réponses refusées ou brouillées : la longueur ne convenait pas</translation>
    </message>
    <message>
        <source>Replies refused: another command than the one asked</source>
        <translation>Réponses refusées : une autre commande que celle demandée</translation>
    </message>
    <message>
        <source>Replies refused: another reader&apos;s number</source>
        <translation>Réponses refusées : le numéro d&apos;un autre lecteur</translation>
    </message>
    <message>
        <source>Bytes that never became a frame while it was asked (noise)</source>
        <translation>Octets qui ne sont jamais devenus une trame pendant qu&apos;il était interrogé (bruit)</translation>
    </message>
    <message>
        <source>Shortest round trip in time, ms</source>
        <translation>Aller-retour à temps le plus court, ms</translation>
    </message>
    <message>
        <source>Median round trip, ms</source>
        <translation>Aller-retour médian, ms</translation>
    </message>
    <message>
        <source>95th percentile of the round trips, ms</source>
        <translation>95e centile des allers-retours, ms</translation>
    </message>
    <message>
        <source>Longest round trip in time, ms</source>
        <translation>Aller-retour à temps le plus long, ms</translation>
    </message>
    <message>
        <source>Whole frames with its number that answered nothing (a second reply, a repeat)</source>
        <translation>Trames entières à son numéro ne répondant à rien (une seconde réponse, une répétition)</translation>
    </message>
</context>
<context>
    <name>zel::LinkStatsPane</name>
    <message>
        <source>Reset</source>
        <translation>Remettre à zéro</translation>
    </message>
    <message>
        <source>Start the counts afresh</source>
        <translation>Recommencer les comptages</translation>
    </message>
    <message>
        <source>Per reader:</source>
        <translation>Par lecteur :</translation>
    </message>
    <message>
        <source>stray bytes %1 · resynchronisations %2 · %3 frames/s · line busy %4 %</source>
        <translation>octets parasites %1 · resynchronisations %2 · %3 trames/s · ligne occupée %4 %</translation>
    </message>
</context>
<context>
    <name>zel::ParamPage</name>
    <message>
        <source>not written</source>
        <translation>non écrit</translation>
    </message>
    <message>
        <source>The fields in bold differ from what the reader was last read or written with</source>
        <translation>Les champs en gras diffèrent de ce qui a été lu du lecteur ou écrit dans celui-ci la dernière fois</translation>
    </message>
    <message>
        <source>Advanced mode on</source>
        <translation>Mode avancé activé</translation>
    </message>
    <message>
        <source>From reader %1</source>
        <translation>Du lecteur %1</translation>
    </message>
    <message>
        <source>Not read from a reader</source>
        <translation>Non lu d&apos;un lecteur</translation>
    </message>
    <message>
        <source>Save profile…</source>
        <translation>Enregistrer le profil…</translation>
    </message>
    <message>
        <source>Load profile…</source>
        <translation>Charger un profil…</translation>
    </message>
    <message>
        <source>Include exposure</source>
        <translation>Inclure l&apos;exposition</translation>
    </message>
    <message>
        <source>Save profile… keeps EXP_BRIGHTNESS and EXP_GAIN, each reader&apos;s own Finger Scan result, only when this is ticked</source>
        <translation>Enregistrer le profil… ne garde EXP_BRIGHTNESS et EXP_GAIN, le résultat du scan du doigt propre à chaque lecteur, que si ceci est coché</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a whole number %3</source>
        <translation>%1 : &apos;%2&apos; n&apos;est pas un nombre entier %3</translation>
    </message>
    <message>
        <source>%1: %2 is out of range %3</source>
        <translation>%1 : %2 est hors de la plage %3</translation>
    </message>
</context>
<context>
    <name>zel::PlanPane</name>
    <message>
        <source>unplanned readers</source>
        <translation>lecteurs non prévus</translation>
    </message>
    <message>
        <source>Open plan…</source>
        <translation>Ouvrir un plan…</translation>
    </message>
    <message>
        <source>Open a site&apos;s door plan (.zelsite): its buses join the list</source>
        <translation>Ouvrir le plan des portes d&apos;un site (.zelsite) : ses bus rejoignent la liste</translation>
    </message>
    <message>
        <source>Recent sites</source>
        <translation>Sites récents</translation>
    </message>
    <message>
        <source>Open one of the site plans opened or saved before</source>
        <translation>Ouvrir l&apos;un des plans de site ouverts ou enregistrés auparavant</translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Enregistrer le plan</translation>
    </message>
    <message>
        <source>Write the plan with the changes made here; nothing is written before</source>
        <translation>Écrire le plan avec les changements faits ici ; rien n&apos;est écrit avant</translation>
    </message>
    <message>
        <source>Import door schedule…</source>
        <translation>Importer la liste des portes…</translation>
    </message>
    <message>
        <source>Make the plan&apos;s doors from a door schedule saved as CSV</source>
        <translation>Créer les portes du plan à partir d&apos;une liste des portes enregistrée en CSV</translation>
    </message>
    <message>
        <source>No plan</source>
        <translation>Aucun plan</translation>
    </message>
    <message>
        <source>Adopt as door…</source>
        <translation>Adopter comme porte…</translation>
    </message>
    <message>
        <source>Plan a door at the selected unplanned reader&apos;s number</source>
        <translation>Prévoir une porte au numéro du lecteur non prévu sélectionné</translation>
    </message>
    <message>
        <source>Move door…</source>
        <translation>Déplacer la porte…</translation>
    </message>
    <message>
        <source>Plan the selected door at the number its reader really has</source>
        <translation>Prévoir la porte sélectionnée au numéro que son lecteur a vraiment</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Porte</translation>
    </message>
    <message>
        <source>Bus and number</source>
        <translation>Bus et numéro</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Main entrance 2.01</source>
        <translation>Entrée principale 2.01</translation>
    </message>
    <message>
        <source>Riser A, 255</source>
        <translation>Colonne A, 255</translation>
    </message>
    <message>
        <source>Open a plan or import a door schedule to see the site&apos;s doors</source>
        <translation>Ouvrez un plan ou importez une liste des portes pour voir les portes du site</translation>
    </message>
    <message>
        <source>On the map: &lt;span style=&quot;background-color:%1&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; a door whose reader does not answer, &lt;span style=&quot;color:%2&quot;&gt;&amp;#9698;&lt;/span&gt; a reader no door is planned for</source>
        <translation>Sur la carte : &lt;span style=&quot;background-color:%1&quot;&gt;&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;&lt;/span&gt; une porte dont le lecteur ne répond pas, &lt;span style=&quot;color:%2&quot;&gt;&amp;#9698;&lt;/span&gt; un lecteur pour lequel aucune porte n&apos;est prévue</translation>
    </message>
    <message>
        <source>reader %1</source>
        <translation>lecteur %1</translation>
    </message>
</context>
<context>
    <name>zel::PortsDialog</name>
    <message>
        <source>Automatic: /dev/ttyUSB%1 when present, else /dev/ttyS%1</source>
        <translation>Automatique : /dev/ttyUSB%1 s&apos;il est présent, sinon /dev/ttyS%1</translation>
    </message>
    <message>
        <source>Serial ports</source>
        <translation>Ports série</translation>
    </message>
    <message>
        <source>The serial ports of this machine. Choose the device that COM1 and COM2 stand for; an adapter with a stable name is remembered by it, so the choice survives plugging it in elsewhere.</source>
        <translation>Les ports série de cette machine. Choisissez le périphérique que représentent COM1 et COM2 ; un adaptateur au nom stable est retenu par ce nom, le choix survit donc à un branchement ailleurs.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Stable name</source>
        <translation>Nom stable</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Pilote</translation>
    </message>
    <message>
        <source>USB id</source>
        <translation>ID USB</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Serial no.</source>
        <translation>N° de série</translation>
    </message>
    <message>
        <source>COM%1 stands for</source>
        <translation>COM%1 représente</translation>
    </message>
    <message>
        <source>$ZEL_COM%1 is set to %2: COM%1 uses it, whatever is chosen here.</source>
        <translation>$ZEL_COM%1 vaut %2 : COM%1 l&apos;utilise, quel que soit le choix fait ici.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 (not plugged in)</source>
        <translation>%1 (non branché)</translation>
    </message>
    <message>
        <source>%1 — fix: %2</source>
        <translation>%1 — solution : %2</translation>
    </message>
</context>
<context>
    <name>zel::ProfileEditor</name>
    <message>
        <source>Setting</source>
        <translation>Réglage</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>Profile&apos;s value</source>
        <translation>Valeur du profil</translation>
    </message>
    <message>
        <source>Reader&apos;s value</source>
        <translation>Valeur du lecteur</translation>
    </message>
    <message>
        <source>as each reader has it</source>
        <translation>comme chaque lecteur l&apos;a</translation>
    </message>
    <message>
        <source>%1: %2; empty leaves it as each reader has it</source>
        <translation>%1 : %2 ; vide le laisse comme chaque lecteur l&apos;a</translation>
    </message>
    <message>
        <source>%1 takes %2</source>
        <translation>%1 prend %2</translation>
    </message>
    <message>
        <source>Save profile…</source>
        <translation>Enregistrer le profil…</translation>
    </message>
    <message>
        <source>Save the edited profile as a file (</source>
        <translation>Enregistrer le profil modifié dans un fichier (</translation>
    </message>
    <message>
        <source>%1 %2 is outside %3</source>
        <translation>%1 %2 est hors de %3</translation>
    </message>
    <message>
        <source>&apos;s value</source>
        <translation> : valeur</translation>
    </message>
    <message>
        <source>(no plan)</source>
        <translation>(aucun plan)</translation>
    </message>
    <message>
        <source>The plan&apos;s group whose profile is edited; its doors&apos; readers are counted</source>
        <translation>Le groupe du plan dont le profil est modifié ; les lecteurs de ses portes sont comptés</translation>
    </message>
    <message>
        <source>&amp;Group:</source>
        <translation>&amp;Groupe :</translation>
    </message>
</context>
<context>
    <name>zel::ReaderPanel</name>
    <message>
        <source>Reader Info.</source>
        <translation>Infos lecteur</translation>
    </message>
    <message>
        <source>Src. Reader No.</source>
        <translation>N° lect. src.</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Reader No</source>
        <translation>N° lecteur</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Régler</translation>
    </message>
    <message>
        <source>Read Parameter</source>
        <translation>Lire les paramètres</translation>
    </message>
    <message>
        <source>Write Parameter</source>
        <translation>Écrire les paramètres</translation>
    </message>
    <message>
        <source>Finger Scan</source>
        <translation>Scan du doigt</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>zel::ScheduleImportDialog</name>
    <message>
        <source>(not in the schedule)</source>
        <translation>(pas dans la liste)</translation>
    </message>
    <message>
        <source>Import door schedule</source>
        <translation>Importer la liste des portes</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>The first rows of %1, and the column each of the plan&apos;s fields is taken from:</source>
        <translation>Les premières lignes de %1, et la colonne d&apos;où chaque champ du plan est pris :</translation>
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
        <translation>Recherche %1 (%2-%3) · %4 trouvé(s) · encore environ %5</translation>
    </message>
</context>
<context>
    <name>zel::SiteHistory</name>
    <message>
        <source>Site journal</source>
        <translation>Journal du site</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Started (UTC)</source>
        <translation>Début (UTC)</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Opération</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Buses</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Readers</source>
        <translation>Lecteurs</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Undone by</source>
        <translation>Annulé par</translation>
    </message>
    <message>
        <source>Undo back to this entry…</source>
        <translation>Annuler jusqu&apos;à cette entrée…</translation>
    </message>
    <message>
        <source>Take back this operation and every later one, newest first</source>
        <translation>Annuler cette opération et toutes les suivantes, la plus récente d&apos;abord</translation>
    </message>
    <message>
        <source>The journal cannot be read: </source>
        <translation>Le journal ne peut pas être lu : </translation>
    </message>
    <message>
        <source>%1 reader %2%3: %4</source>
        <translation>%1 lecteur %2%3 : %4</translation>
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
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Door</source>
        <translation>Porte</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Door state</source>
        <translation>État de la porte</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Round trip</source>
        <translation>Aller-retour</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Liaison</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Différences</translation>
    </message>
    <message>
        <source>written since (journal entry %1): read it again</source>
        <translation>écrit depuis (entrée de journal %1) : relisez-le</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>il y a %1 s</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>il y a %1 min</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>il y a %1 h</translation>
    </message>
    <message>
        <source>%1 % lost</source>
        <translation>%1 % perdus</translation>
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
        <translation>Vérification de ligne…</translation>
    </message>
    <message>
        <source>Find the speed and format the bus&apos;s readers answer at: tries 1200 to 115200 baud as 8N2, 8N1, 8E1 and 8O1 with the numbers given, then puts the line back to 9600 8N2 (a serial port or rfc2217:// only)</source>
        <translation>Trouver la vitesse et le format auxquels répondent les lecteurs du bus : essaie 1200 à 115200 bauds en 8N2, 8N1, 8E1 et 8O1 avec les numéros donnés, puis remet la ligne à 9600 8N2 (un port série ou rfc2217:// seulement)</translation>
    </message>
    <message>
        <source>Line check</source>
        <translation>Vérification de ligne</translation>
    </message>
    <message>
        <source> refused: a job is running</source>
        <translation> refusée : un travail est en cours</translation>
    </message>
    <message>
        <source> refused: choose a bus in the list</source>
        <translation> refusée : choisissez un bus dans la liste</translation>
    </message>
    <message>
        <source> refused: </source>
        <translation> refusée : </translation>
    </message>
    <message>
        <source> refused: give at most %1 numbers (each is probed at all %2 settings)</source>
        <translation> refusée : donnez au plus %1 numéros (chacun est sondé dans les %2 réglages)</translation>
    </message>
    <message>
        <source>Line check of %1: %2 settings, numbers %3</source>
        <translation>Vérification de ligne de %1 : %2 réglages, numéros %3</translation>
    </message>
    <message>
        <source>Line check of %1: </source>
        <translation>Vérification de ligne de %1 : </translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>999.9 ms</source>
        <translation>999,9 ms</translation>
    </message>
    <message>
        <source>mismatch: VERIFY_QUALITY</source>
        <translation>écart : VERIFY_QUALITY</translation>
    </message>
    <message>
        <source>59 min ago</source>
        <translation>il y a 59 min</translation>
    </message>
    <message>
        <source>2.5 % lost, p95 99.9 ms</source>
        <translation>2,5 % perdus, p95 99,9 ms</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Réglage</translation>
    </message>
    <message>
        <source>Reader&apos;s value</source>
        <translation>Valeur du lecteur</translation>
    </message>
    <message>
        <source>Profile&apos;s value</source>
        <translation>Valeur du profil</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Différences</translation>
    </message>
    <message>
        <source>Link health</source>
        <translation>Santé des liaisons</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>Surveiller</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Link quality</source>
        <translation>Qualité de liaison</translation>
    </message>
    <message>
        <source>What the map&apos;s colours show: each reader&apos;s last outcome, or its link&apos;s quality from the last health check</source>
        <translation>Ce que montrent les couleurs de la carte : le dernier résultat de chaque lecteur, ou la qualité de sa liaison au dernier contrôle</translation>
    </message>
    <message>
        <source>COM1, /dev/ttyUSB0, host:port or host,port</source>
        <translation>COM1, /dev/ttyUSB0, hôte:port ou hôte,port</translation>
    </message>
    <message>
        <source>A bus to add: a serial port, or a TCP converter&apos;s host:port or host,port (Enter adds it)</source>
        <translation>Un bus à ajouter : un port série, ou l&apos;hôte:port ou hôte,port d&apos;un convertisseur TCP (Entrée l&apos;ajoute)</translation>
    </message>
    <message>
        <source>Add bus</source>
        <translation>Ajouter le bus</translation>
    </message>
    <message>
        <source>Add the bus typed beside it</source>
        <translation>Ajouter le bus saisi à côté</translation>
    </message>
    <message>
        <source>Remove bus</source>
        <translation>Retirer le bus</translation>
    </message>
    <message>
        <source>Take the bus selected in the list out of the view</source>
        <translation>Retirer de la vue le bus sélectionné dans la liste</translation>
    </message>
    <message>
        <source>The buses a scan, an apply and the report cover; the map shows the one selected here, and renumbering, undo and restore work on it</source>
        <translation>Les bus que couvrent un scan, une application et le rapport ; la carte montre celui sélectionné ici, et la renumérotation, l&apos;annulation et la restauration agissent sur lui</translation>
    </message>
    <message>
        <source>Reader numbers: 3, 1-10,20 or all</source>
        <translation>Numéros de lecteur : 3, 1-10,20 ou all</translation>
    </message>
    <message>
        <source>KR300T and KR300/KR500</source>
        <translation>KR300T et KR300/KR500</translation>
    </message>
    <message>
        <source>fast default</source>
        <translation>défaut rapide</translation>
    </message>
    <message>
        <source>Each probe&apos;s limit in ms; empty: the scan&apos;s fast default, which follows the line and the slowest reader seen</source>
        <translation>Le délai de chaque sondage en ms ; vide : le défaut rapide du scan, qui suit la ligne et le lecteur le plus lent vu</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Scan the numbers on every bus, then read the readers found</source>
        <translation>Sonder les numéros sur chaque bus, puis lire les lecteurs trouvés</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop the job on every bus after the reader it is on</source>
        <translation>Arrêter le travail sur chaque bus après le lecteur en cours</translation>
    </message>
    <message>
        <source>255 of 255, 255 readers found, about 9999 s left</source>
        <translation>255 sur 255, 255 lecteurs trouvés, encore environ 9999 s</translation>
    </message>
    <message>
        <source>&amp;Bus:</source>
        <translation>&amp;Bus :</translation>
    </message>
    <message>
        <source>&amp;Numbers:</source>
        <translation>&amp;Numéros :</translation>
    </message>
    <message>
        <source>&amp;Limit (ms):</source>
        <translation>&amp;Délai (ms) :</translation>
    </message>
    <message>
        <source>Load profile…</source>
        <translation>Charger un profil…</translation>
    </message>
    <message>
        <source>Load a profile file</source>
        <translation>Charger un fichier de profil</translation>
    </message>
    <message>
        <source>Take from reader</source>
        <translation>Prendre du lecteur</translation>
    </message>
    <message>
        <source>Take the profile from the selected reader, as it holds it now</source>
        <translation>Prendre le profil du lecteur sélectionné, tel qu&apos;il l&apos;a maintenant</translation>
    </message>
    <message>
        <source>A&amp;dvanced settings</source>
        <translation>Réglages a&amp;vancés</translation>
    </message>
    <message>
        <source>The five advanced settings too (Alt+D)</source>
        <translation>Les cinq réglages avancés aussi (Alt+V)</translation>
    </message>
    <message>
        <source>Include e&amp;xposure</source>
        <translation>Inclure l&apos;e&amp;xposition</translation>
    </message>
    <message>
        <source>EXP_BRIGHTNESS and EXP_GAIN are each reader&apos;s own auto-exposure result; left alone unless ticked (Alt+X)</source>
        <translation>EXP_BRIGHTNESS et EXP_GAIN sont le résultat d&apos;exposition automatique propre à chaque lecteur ; laissés tels quels sauf si coché (Alt+X)</translation>
    </message>
    <message>
        <source>No profile</source>
        <translation>Aucun profil</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Charger un profil</translation>
    </message>
    <message>
        <source>Profiles (*.json);;All files (*)</source>
        <translation>Profils (*.json);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Apply to selection…</source>
        <translation>Appliquer à la sélection…</translation>
    </message>
    <message>
        <source>Write the profile&apos;s changes to the selected readers, asked first</source>
        <translation>Écrire les changements du profil dans les lecteurs sélectionnés, après confirmation</translation>
    </message>
    <message>
        <source>Undo last operation</source>
        <translation>Annuler la dernière opération</translation>
    </message>
    <message>
        <source>Take back the journal&apos;s last operation that wrote readers, asked first</source>
        <translation>Annuler la dernière opération du journal qui a écrit dans des lecteurs, après confirmation</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Historique…</translation>
    </message>
    <message>
        <source>Every operation the journal holds, from either face; go back to one</source>
        <translation>Chaque opération du journal, de la fenêtre ou de zelctl ; revenir à l&apos;une d&apos;elles</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurer…</translation>
    </message>
    <message>
        <source>Restore a backup file onto the bus the map shows, asked first</source>
        <translation>Restaurer un fichier de sauvegarde sur le bus que montre la carte, après confirmation</translation>
    </message>
    <message>
        <source>Renumber…</source>
        <translation>Renuméroter…</translation>
    </message>
    <message>
        <source>Give the selected reader a new number</source>
        <translation>Donner un nouveau numéro au lecteur sélectionné</translation>
    </message>
    <message>
        <source>Assign numbers…</source>
        <translation>Attribuer les numéros…</translation>
    </message>
    <message>
        <source>Number new readers that all arrive at one number, one at a time</source>
        <translation>Numéroter un à un de nouveaux lecteurs qui arrivent tous au même numéro</translation>
    </message>
    <message>
        <source>Save report…</source>
        <translation>Enregistrer le rapport…</translation>
    </message>
    <message>
        <source>Save the report of every bus: JSON, CSV, HTML or PDF by the extension</source>
        <translation>Enregistrer le rapport de chaque bus : JSON, CSV, HTML ou PDF selon l&apos;extension</translation>
    </message>
    <message>
        <source>site name</source>
        <translation>nom du site</translation>
    </message>
    <message>
        <source>Health…</source>
        <translation>Santé…</translation>
    </message>
    <message>
        <source>Probe the selected readers round by round and judge each link, with the cause and a fix</source>
        <translation>Sonder les lecteurs sélectionnés tour par tour et juger chaque liaison, avec la cause et une solution</translation>
    </message>
    <message>
        <source>Probe the selected readers once a round until stopped, with live counters and a plot: move a cable and see the effect</source>
        <translation>Sonder les lecteurs sélectionnés une fois par tour jusqu&apos;à l&apos;arrêt, avec compteurs en direct et courbe : bougez un câble et voyez l&apos;effet</translation>
    </message>
    <message>
        <source>S&amp;ite:</source>
        <translation>S&amp;ite :</translation>
    </message>
    <message>
        <source>O&amp;perator:</source>
        <translation>O&amp;pérateur :</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Stopping; the window closes when the current reader is done</source>
        <translation>Arrêt en cours ; la fenêtre se ferme quand le lecteur en cours a fini</translation>
    </message>
    <message>
        <source>Value sent</source>
        <translation>Valeur envoyée</translation>
    </message>
    <message>
        <source>%1 (bytes %2-%3)</source>
        <translation>%1 (octets %2-%3)</translation>
    </message>
    <message>
        <source>The profile was refused: </source>
        <translation>Le profil a été refusé : </translation>
    </message>
    <message>
        <source>Profile: %1 (%2 settings, SHA-256 %3…)</source>
        <translation>Profil : %1 (%2 réglages, SHA-256 %3…)</translation>
    </message>
    <message>
        <source>Profile loaded: </source>
        <translation>Profil chargé : </translation>
    </message>
    <message>
        <source>Take a profile from one reader: select it first</source>
        <translation>Prendre un profil d&apos;un lecteur : sélectionnez-le d&apos;abord</translation>
    </message>
    <message>
        <source>Take profile from </source>
        <translation>Prendre le profil de </translation>
    </message>
    <message>
        <source>it does not answer</source>
        <translation>il ne répond pas</translation>
    </message>
    <message>
        <source>; no profile taken</source>
        <translation> ; aucun profil pris</translation>
    </message>
    <message>
        <source>Left out of the profile: </source>
        <translation>Laissé hors du profil : </translation>
    </message>
    <message>
        <source>Profile: taken from %1 (%2 settings)</source>
        <translation>Profil : pris de %1 (%2 réglages)</translation>
    </message>
    <message>
        <source>Profile taken from </source>
        <translation>Profil pris de </translation>
    </message>
    <message>
        <source> as it holds it now</source>
        <translation> tel qu&apos;il l&apos;a maintenant</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>Reports (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV (*.csv)</source>
        <translation>Rapports (*.html *.pdf *.json *.csv);;HTML (*.html);;PDF (*.pdf);;JSON (*.json);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>Report not saved: </source>
        <translation>Rapport non enregistré : </translation>
    </message>
    <message>
        <source>The report was not saved: </source>
        <translation>Le rapport n&apos;a pas été enregistré : </translation>
    </message>
    <message>
        <source>The report&apos;s operations are not all in it: </source>
        <translation>Les opérations du rapport n&apos;y sont pas toutes : </translation>
    </message>
    <message>
        <source>Report saved: </source>
        <translation>Rapport enregistré : </translation>
    </message>
    <message>
        <source>The reader goes to the main window once the job has ended</source>
        <translation>Le lecteur passe à la fenêtre principale une fois le travail terminé</translation>
    </message>
    <message>
        <source>Add bus refused: the site view is working</source>
        <translation>Ajout du bus refusé : la vue du site travaille</translation>
    </message>
    <message>
        <source>No bus: </source>
        <translation>Pas de bus : </translation>
    </message>
    <message>
        <source>No bus</source>
        <translation>Aucun bus</translation>
    </message>
    <message>
        <source>Bus map of </source>
        <translation>Carte du bus </translation>
    </message>
    <message>
        <source>The main window is connected to %1. Disconnect it there and go on?</source>
        <translation>La fenêtre principale est connectée à %1. La déconnecter et continuer ?</translation>
    </message>
    <message>
        <source> refused: the main window is connected to </source>
        <translation> refusé : la fenêtre principale est connectée à </translation>
    </message>
    <message>
        <source>; disconnect it there first</source>
        <translation> ; déconnectez-la d&apos;abord</translation>
    </message>
    <message>
        <source> refused: the site view is already working</source>
        <translation> refusé : la vue du site travaille déjà</translation>
    </message>
    <message>
        <source> refused: the main window is in a reader operation; try again when it has finished</source>
        <translation> refusé : la fenêtre principale est dans une opération de lecteur ; réessayez quand elle aura fini</translation>
    </message>
    <message>
        <source> refused: add a bus first</source>
        <translation> refusé : ajoutez d&apos;abord un bus</translation>
    </message>
    <message>
        <source> on </source>
        <translation> sur </translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>, edited</source>
        <translation>, modifié</translation>
    </message>
    <message>
        <source>Profile: %1 (%2 settings)</source>
        <translation>Profil : %1 (%2 réglages)</translation>
    </message>
    <message>
        <source>edited here</source>
        <translation>modifié ici</translation>
    </message>
    <message>
        <source>No setting given: an apply would change nothing</source>
        <translation>Aucun réglage donné : une application ne changerait rien</translation>
    </message>
    <message>
        <source>Nothing would be sent until every value is in range</source>
        <translation>Rien ne serait envoyé tant que chaque valeur n&apos;est pas dans sa plage</translation>
    </message>
    <message>
        <source>No readers yet: scan to see which would change</source>
        <translation>Pas encore de lecteurs : scannez pour voir lesquels changeraient</translation>
    </message>
    <message>
        <source>%1 of %2 readers would change</source>
        <translation>%1 lecteurs sur %2 changeraient</translation>
    </message>
    <message>
        <source>%1 of the %2 selected readers would change</source>
        <translation>%1 des %2 lecteurs sélectionnés changeraient</translation>
    </message>
    <message>
        <source>; %1 to be read again first</source>
        <translation> ; %1 à relire d&apos;abord</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Enregistrer le profil</translation>
    </message>
    <message>
        <source>Profile not saved: </source>
        <translation>Profil non enregistré : </translation>
    </message>
    <message>
        <source>Profile saved: </source>
        <translation>Profil enregistré : </translation>
    </message>
    <message>
        <source>Buses used last, most recent first</source>
        <translation>Bus utilisés en dernier, les plus récents d&apos;abord</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Santé</translation>
    </message>
    <message>
        <source>Health: </source>
        <translation>Santé : </translation>
    </message>
    <message>
        <source>nothing checked</source>
        <translation>rien de contrôlé</translation>
    </message>
    <message>
        <source> (stopped)</source>
        <translation> (arrêté)</translation>
    </message>
    <message>
        <source>Health of </source>
        <translation>Santé de </translation>
    </message>
    <message>
        <source>Bus</source>
        <translation>Bus</translation>
    </message>
    <message>
        <source>Health check</source>
        <translation>Contrôle de santé</translation>
    </message>
    <message>
        <source>Read the parameter block too (finds marginal lines)</source>
        <translation>Lire aussi le bloc de paramètres (trouve les lignes limites)</translation>
    </message>
    <message>
        <source>Probes %1 reader(s) round by round on every bus at once and judges each link: losses, checksums, round trips, several readers at one number.</source>
        <translation>Sonde %1 lecteur(s) tour par tour sur tous les bus à la fois et juge chaque liaison : pertes, sommes de contrôle, allers-retours, plusieurs lecteurs à un même numéro.</translation>
    </message>
    <message>
        <source>Rounds:</source>
        <translation>Tours :</translation>
    </message>
    <message>
        <source>Site plans (*.zelsite);;All files (*)</source>
        <translation>Plans de site (*.zelsite);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Doors</source>
        <translation>Portes</translation>
    </message>
    <message>
        <source>The plan&apos;s changes were not saved</source>
        <translation>Les changements du plan n&apos;ont pas été enregistrés</translation>
    </message>
    <message>
        <source>A plan opens once the job has ended</source>
        <translation>Un plan s&apos;ouvre une fois le travail terminé</translation>
    </message>
    <message>
        <source>Open plan</source>
        <translation>Ouvrir un plan</translation>
    </message>
    <message>
        <source>The plan was refused: </source>
        <translation>Le plan a été refusé : </translation>
    </message>
    <message>
        <source>A door schedule is imported once the job has ended</source>
        <translation>Une liste des portes est importée une fois le travail terminé</translation>
    </message>
    <message>
        <source>The door schedule was refused: </source>
        <translation>La liste des portes a été refusée : </translation>
    </message>
    <message>
        <source>Import door schedule</source>
        <translation>Importer la liste des portes</translation>
    </message>
    <message>
        <source>The plan was not saved: </source>
        <translation>Le plan n&apos;a pas été enregistré : </translation>
    </message>
    <message>
        <source>Plan saved: </source>
        <translation>Plan enregistré : </translation>
    </message>
    <message>
        <source> is none of the plan&apos;s buses</source>
        <translation> n&apos;est aucun des bus du plan</translation>
    </message>
    <message>
        <source>Adopt as door</source>
        <translation>Adopter comme porte</translation>
    </message>
    <message>
        <source>The reader was not adopted: </source>
        <translation>Le lecteur n&apos;a pas été adopté : </translation>
    </message>
    <message>
        <source>Move door</source>
        <translation>Déplacer la porte</translation>
    </message>
    <message>
        <source>The door was not moved: </source>
        <translation>La porte n&apos;a pas été déplacée : </translation>
    </message>
    <message>
        <source>Save plan</source>
        <translation>Enregistrer le plan</translation>
    </message>
    <message>
        <source>Door schedules (*.csv);;All files (*)</source>
        <translation>Listes des portes (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>No plan</source>
        <translation>Aucun plan</translation>
    </message>
    <message>
        <source>The doors&apos; states cannot see the journal: </source>
        <translation>Les états des portes ne peuvent pas voir le journal : </translation>
    </message>
    <message>
        <source>Plan: </source>
        <translation>Plan : </translation>
    </message>
    <message>
        <source> (changed, not saved)</source>
        <translation> (modifié, non enregistré)</translation>
    </message>
    <message>
        <source>Renumber</source>
        <translation>Renuméroter</translation>
    </message>
    <message>
        <source>New number for reader </source>
        <translation>Nouveau numéro pour le lecteur </translation>
    </message>
    <message>
        <source>Renumber </source>
        <translation>Renuméroter </translation>
    </message>
    <message>
        <source> to </source>
        <translation> en </translation>
    </message>
    <message>
        <source>Reader </source>
        <translation>Lecteur </translation>
    </message>
    <message>
        <source> renumbered to </source>
        <translation> renuméroté en </translation>
    </message>
    <message>
        <source>Renumbering refused: </source>
        <translation>Renumérotation refusée : </translation>
    </message>
    <message>
        <source>Renumbering failed: reader </source>
        <translation>Renumérotation échouée : le lecteur </translation>
    </message>
    <message>
        <source> does not answer</source>
        <translation> ne répond pas</translation>
    </message>
    <message>
        <source>Renumbering failed: </source>
        <translation>Renumérotation échouée : </translation>
    </message>
    <message>
        <source>Assign: every number of the list has a reader</source>
        <translation>Attribution : chaque numéro de la liste a un lecteur</translation>
    </message>
    <message>
        <source>Assign from </source>
        <translation>Attribution depuis </translation>
    </message>
    <message>
        <source>Assign: nothing answers at </source>
        <translation>Attribution : rien ne répond à </translation>
    </message>
    <message>
        <source>; connect the next reader and press Next reader</source>
        <translation> ; branchez le lecteur suivant et appuyez sur Lecteur suivant</translation>
    </message>
    <message>
        <source>Assign: the reader from </source>
        <translation>Attribution : le lecteur de </translation>
    </message>
    <message>
        <source> is now </source>
        <translation> est maintenant </translation>
    </message>
    <message>
        <source>Assign refused: </source>
        <translation>Attribution refusée : </translation>
    </message>
    <message>
        <source>Assign: renumbering to </source>
        <translation>Attribution : la renumérotation en </translation>
    </message>
    <message>
        <source> failed: </source>
        <translation> a échoué : </translation>
    </message>
    <message>
        <source>Assign numbers</source>
        <translation>Attribuer les numéros</translation>
    </message>
    <message>
        <source>Connect one new reader at a time, then press Next reader.</source>
        <translation>Branchez un nouveau lecteur à la fois, puis appuyez sur Lecteur suivant.</translation>
    </message>
    <message>
        <source>Next reader</source>
        <translation>Lecteur suivant</translation>
    </message>
    <message>
        <source>Shipped at:</source>
        <translation>Numéro d&apos;usine :</translation>
    </message>
    <message>
        <source>Numbers to give:</source>
        <translation>Numéros à donner :</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>En cours…</translation>
    </message>
    <message>
        <source>Undo refused: </source>
        <translation>Annulation refusée : </translation>
    </message>
    <message>
        <source>Nothing to undo: </source>
        <translation>Rien à annuler : </translation>
    </message>
    <message>
        <source>journal entry %1</source>
        <translation>entrée de journal %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>The backup was refused: </source>
        <translation>La sauvegarde a été refusée : </translation>
    </message>
    <message>
        <source>Restore refused: </source>
        <translation>Restauration refusée : </translation>
    </message>
    <message>
        <source>Restore refused: add a bus first</source>
        <translation>Restauration refusée : ajoutez d&apos;abord un bus</translation>
    </message>
    <message>
        <source>Restore a backup</source>
        <translation>Restaurer une sauvegarde</translation>
    </message>
    <message>
        <source>Backups (*.json);;All files (*)</source>
        <translation>Sauvegardes (*.json);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>journal entry %1 (%2 of %3)</source>
        <translation>entrée de journal %1 (%2 sur %3)</translation>
    </message>
    <message>
        <source>Nothing to undo back to journal entry %1</source>
        <translation>Rien à annuler jusqu&apos;à l&apos;entrée de journal %1</translation>
    </message>
    <message>
        <source>Take back %1 operation(s), newest first, each reader read back to verify?</source>
        <translation>Annuler %1 opération(s), la plus récente d&apos;abord, chaque lecteur relu pour vérifier ?</translation>
    </message>
    <message>
        <source>Undo cancelled</source>
        <translation>Annulation abandonnée</translation>
    </message>
    <message>
        <source>journal entries %1 back to %2</source>
        <translation>entrées de journal %1 jusqu&apos;à %2</translation>
    </message>
    <message>
        <source>History: </source>
        <translation>Historique : </translation>
    </message>
    <message>
        <source>Watch refused: scan first, then select the readers to watch</source>
        <translation>Surveillance refusée : scannez d&apos;abord, puis sélectionnez les lecteurs à surveiller</translation>
    </message>
    <message>
        <source>%1: %2 of %3, %4 readers found</source>
        <translation>%1 : %2 sur %3, %4 lecteurs trouvés</translation>
    </message>
    <message>
        <source>recording %1 of %2 in the journal</source>
        <translation>enregistrement de %1 sur %2 dans le journal</translation>
    </message>
    <message>
        <source>: working</source>
        <translation> : en cours</translation>
    </message>
    <message>
        <source>%1 of %2, %3 readers found, about %4 s left</source>
        <translation>%1 sur %2, %3 lecteurs trouvés, encore environ %4 s</translation>
    </message>
    <message>
        <source>Scan refused: </source>
        <translation>Scan refusé : </translation>
    </message>
    <message>
        <source>Scan refused: the limit must be 1 to %1 ms, or empty for the fast default</source>
        <translation>Scan refusé : le délai doit être de 1 à %1 ms, ou vide pour le défaut rapide</translation>
    </message>
    <message>
        <source>Scan: %1 of %2 numbers probed, %3 readers found</source>
        <translation>Scan : %1 numéros sondés sur %2, %3 lecteurs trouvés</translation>
    </message>
    <message>
        <source> on %1 buses</source>
        <translation> sur %1 bus</translation>
    </message>
    <message>
        <source> lost (</source>
        <translation> perdu (</translation>
    </message>
    <message>
        <source>Apply refused: load or take a profile and select readers first</source>
        <translation>Application refusée : chargez ou prenez d&apos;abord un profil et sélectionnez des lecteurs</translation>
    </message>
    <message>
        <source>Apply refused: </source>
        <translation>Application refusée : </translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>The profile&apos;s </source>
        <translation>Les valeurs du profil </translation>
    </message>
    <message>
        <source> left alone: each reader keeps its own auto-exposure result</source>
        <translation> laissées telles quelles : chaque lecteur garde son propre résultat d&apos;exposition automatique</translation>
    </message>
    <message>
        <source>Write the profile to %1 reader(s)%2, each read back to verify?</source>
        <translation>Écrire le profil dans %1 lecteur(s)%2, chacun relu pour vérifier ?</translation>
    </message>
    <message>
        <source>Restore %1 reader(s) from %2, each read back to verify?</source>
        <translation>Restaurer %1 lecteur(s) depuis %2, chacun relu pour vérifier ?</translation>
    </message>
    <message>
        <source>
… and %1 more</source>
        <translation>
… et %1 de plus</translation>
    </message>
    <message>
        <source> cancelled</source>
        <translation> annulé</translation>
    </message>
    <message>
        <source>Renumbering refused: the reader is at %1 already</source>
        <translation>Renumérotation refusée : le lecteur est déjà à %1</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>opérateur</translation>
    </message>
    <message>
        <source>The language the saved report is written in</source>
        <translation>La langue dans laquelle le rapport enregistré est écrit</translation>
    </message>
    <message>
        <source>Report language</source>
        <translation>Langue du rapport</translation>
    </message>
    <message>
        <source>%1 refused: open a plan first</source>
        <translation>%1 refusé : ouvrez d&apos;abord un plan</translation>
    </message>
    <message>
        <source>%1 refused: bus &apos;%2&apos;: %3</source>
        <translation>%1 refusé : bus &apos;%2&apos; : %3</translation>
    </message>
    <message>
        <source>%1 refused: bus &apos;%2&apos; (%3) cannot be added</source>
        <translation>%1 refusé : le bus &apos;%2&apos; (%3) ne peut pas être ajouté</translation>
    </message>
    <message>
        <source>Apply by plan</source>
        <translation>Appliquer selon le plan</translation>
    </message>
    <message>
        <source>%1 refused: the site view is already working</source>
        <translation>%1 refusé : la vue du site travaille déjà</translation>
    </message>
    <message>
        <source>%1 refused: %2</source>
        <translation>%1 refusé : %2</translation>
    </message>
    <message>
        <source>Assign by plan</source>
        <translation>Attribuer selon le plan</translation>
    </message>
    <message>
        <source>%1 refused: no such door in the plan</source>
        <translation>%1 refusé : cette porte n&apos;est pas dans le plan</translation>
    </message>
    <message>
        <source>%1: nothing answers at %2; connect the reader at %3</source>
        <translation>%1 : rien ne répond à %2 ; branchez le lecteur à %3</translation>
    </message>
    <message>
        <source>%1: %2 has its number %3, but not its group&apos;s settings: %4</source>
        <translation>%1 : %2 a son numéro %3, mais pas les réglages de son groupe : %4</translation>
    </message>
    <message>
        <source>%1: %2 is done; %3</source>
        <translation>%1 : %2 est fait ; %3</translation>
    </message>
    <message>
        <source>%1: %2 is done; every door of the plan has its reader</source>
        <translation>%1 : %2 est fait ; chaque porte du plan a son lecteur</translation>
    </message>
    <message>
        <source>Assign door</source>
        <translation>Attribuer la porte</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Passer</translation>
    </message>
    <message>
        <source>Every door of the plan has its reader.</source>
        <translation>Chaque porte du plan a son lecteur.</translation>
    </message>
    <message>
        <source>Group &apos;%1&apos; holds %2, an advanced setting: clear it first</source>
        <translation>Le groupe &apos;%1&apos; contient %2, un réglage avancé : effacez-le d&apos;abord</translation>
    </message>
    <message>
        <source>Reader %1</source>
        <translation>Lecteur %1</translation>
    </message>
    <message>
        <source>No reader at a door of group &apos;%1&apos; yet</source>
        <translation>Aucun lecteur encore à une porte du groupe &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 of the %2 readers of group &apos;%3&apos; would change</source>
        <translation>%1 des %2 lecteurs du groupe &apos;%3&apos; changeraient</translation>
    </message>
    <message>
        <source>the profile gives no setting a value</source>
        <translation>le profil ne donne de valeur à aucun réglage</translation>
    </message>
    <message>
        <source>The plan %1 has changes that are not saved. Save them first?</source>
        <translation>Le plan %1 a des modifications non enregistrées. Les enregistrer d&apos;abord ?</translation>
    </message>
    <message>
        <source>(not saved yet)</source>
        <translation>(pas encore enregistré)</translation>
    </message>
    <message>
        <source>Plan opened: %1 (%2 doors on %3 bus)</source>
        <translation>Plan ouvert : %1 (%2 portes sur %3 bus)</translation>
    </message>
    <message>
        <source>Plan opened: %1 (%2 doors on %3 buses)</source>
        <translation>Plan ouvert : %1 (%2 portes sur %3 bus)</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 dépasse %2 octets</translation>
    </message>
    <message>
        <source>Door schedule imported: %1 (%2 doors); Save plan keeps it</source>
        <translation>Liste des portes importée : %1 (%2 portes) ; Enregistrer le plan la garde</translation>
    </message>
    <message>
        <source>no plan is open</source>
        <translation>aucun plan n&apos;est ouvert</translation>
    </message>
    <message>
        <source>The plan has no group for a new door</source>
        <translation>Le plan n&apos;a pas de groupe pour une nouvelle porte</translation>
    </message>
    <message>
        <source>The reader at %1 on %2 becomes the door (group %3):</source>
        <translation>Le lecteur à %1 sur %2 devient la porte (groupe %3) :</translation>
    </message>
    <message>
        <source>Door &apos;%1&apos; planned at %2 on %3; Save plan keeps it</source>
        <translation>Porte &apos;%1&apos; prévue à %2 sur %3 ; Enregistrer le plan la garde</translation>
    </message>
    <message>
        <source>The plan has no door &apos;%1&apos;</source>
        <translation>Le plan n&apos;a pas de porte &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Plan door &apos;%1&apos; at %2 on %3 instead of %4?</source>
        <translation>Prévoir la porte &apos;%1&apos; à %2 sur %3 au lieu de %4 ?</translation>
    </message>
    <message>
        <source>Door &apos;%1&apos; moved from %2 to %3; Save plan keeps it</source>
        <translation>Porte &apos;%1&apos; déplacée de %2 à %3 ; Enregistrer le plan le garde</translation>
    </message>
    <message>
        <source>The journal cannot be read (%1): no door counts as verified</source>
        <translation>Le journal ne peut pas être lu (%1) : aucune porte ne compte comme vérifiée</translation>
    </message>
    <message>
        <source>The number door &apos;%1&apos; has on %2:</source>
        <translation>Le numéro de la porte &apos;%1&apos; sur %2 :</translation>
    </message>
    <message>
        <source>Plan not saved yet</source>
        <translation>Plan pas encore enregistré</translation>
    </message>
</context>
<context>
    <name>zel::TfrmMain</name>
    <message>
        <source>Read Parameter Completed</source>
        <translation>Lecture des paramètres terminée</translation>
    </message>
    <message>
        <source>Invalid Number</source>
        <translation>Numéro invalide</translation>
    </message>
    <message>
        <source>Success !!!</source>
        <translation>Succès !!!</translation>
    </message>
    <message>
        <source>ZEL Setup</source>
        <translation>ZEL Setup</translation>
    </message>
    <message>
        <source>The site view is still working. Stop it after the current reader and close?

What it has written stays in the journal.</source>
        <translation>La vue du site travaille encore. L&apos;arrêter après le lecteur en cours et fermer ?

Ce qu&apos;elle a écrit reste dans le journal.</translation>
    </message>
    <message>
        <source>Not opened: %1</source>
        <translation>Non ouvert : %1</translation>
    </message>
    <message>
        <source>Open %1 ..</source>
        <translation>Ouverture de %1 ..</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Enregistrer les messages</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Fichiers texte (*.txt);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Log not saved: %1</source>
        <translation>Messages non enregistrés : %1</translation>
    </message>
    <message>
        <source>The log could not be saved: %1</source>
        <translation>Les messages n&apos;ont pas pu être enregistrés : %1</translation>
    </message>
    <message>
        <source>Default values on the page, not written yet</source>
        <translation>Valeurs par défaut sur la page, pas encore écrites</translation>
    </message>
    <message>
        <source>Default values on the page (advanced fields left as they are), not written yet</source>
        <translation>Valeurs par défaut sur la page (champs avancés laissés tels quels), pas encore écrites</translation>
    </message>
    <message>
        <source>Advanced mode on</source>
        <translation>Mode avancé activé</translation>
    </message>
    <message>
        <source>Advanced mode off</source>
        <translation>Mode avancé désactivé</translation>
    </message>
    <message>
        <source>Many readers? Site view… (Ctrl+B)</source>
        <translation>Plusieurs lecteurs ? Vue du site… (Ctrl+B)</translation>
    </message>
    <message>
        <source>Site view (Ctrl+B): many readers, whole buses at once</source>
        <translation>Vue du site (Ctrl+B) : plusieurs lecteurs, des bus entiers à la fois</translation>
    </message>
    <message>
        <source>Save log…</source>
        <translation>Enregistrer les messages…</translation>
    </message>
    <message>
        <source>Serial ports…</source>
        <translation>Ports série…</translation>
    </message>
    <message>
        <source>Traffic monitor…</source>
        <translation>Moniteur de trafic…</translation>
    </message>
    <message>
        <source>Site…</source>
        <translation>Site…</translation>
    </message>
    <message>
        <source>Site view</source>
        <translation>Vue du site</translation>
    </message>
    <message>
        <source>Link down: %1</source>
        <translation>Liaison coupée : %1</translation>
    </message>
    <message>
        <source>The TCP address is written host,port or host:port, as %1</source>
        <translation>L&apos;adresse TCP s&apos;écrit hôte,port ou hôte:port, comme %1</translation>
    </message>
    <message>
        <source>, not present</source>
        <translation>, absent</translation>
    </message>
    <message>
        <source>, set by $ZEL_COM%1</source>
        <translation>, fixé par $ZEL_COM%1</translation>
    </message>
    <message>
        <source>, as chosen under Serial ports…</source>
        <translation>, comme choisi dans Ports série…</translation>
    </message>
    <message>
        <source>
Will not open: %1
Fix: %2</source>
        <translation>
Ne s&apos;ouvrira pas : %1
Solution : %2</translation>
    </message>
    <message>
        <source>
Right-click: Serial ports…</source>
        <translation>
Clic droit : Ports série…</translation>
    </message>
    <message>
        <source>TCP/IP (TCP): the address beside, host,port; a converter that should be set to 9600 8N2: rfc2217://host:port</source>
        <translation>TCP/IP (TCP) : l&apos;adresse à côté, hôte,port ; un convertisseur à régler sur 9600 8N2 : rfc2217://hôte:port</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>Cause : %1</translation>
    </message>
    <message>
        <source>Fix: %1</source>
        <translation>Solution : %1</translation>
    </message>
    <message>
        <source>Link down: %1, search stopped at [%2]</source>
        <translation>Liaison coupée : %1, recherche arrêtée à [%2]</translation>
    </message>
    <message>
        <source>Reader not Found !!</source>
        <translation>Lecteur introuvable !!</translation>
    </message>
    <message>
        <source>Find %1 [%2] !!</source>
        <translation>%1 [%2] trouvé !!</translation>
    </message>
    <message>
        <source>Line check… in the site view</source>
        <translation>Contrôle de ligne… dans la vue du site</translation>
    </message>
    <message>
        <source>Read ZEL Parameter...</source>
        <translation>Lecture des paramètres ZEL...</translation>
    </message>
    <message>
        <source>False !!!</source>
        <translation>Échec !!!</translation>
    </message>
    <message>
        <source>ZEL Type Error</source>
        <translation>Erreur de type ZEL</translation>
    </message>
    <message>
        <source>[%1] changed since the page was read: </source>
        <translation>[%1] modifié depuis la lecture de la page : </translation>
    </message>
    <message>
        <source>Write Parameter</source>
        <translation>Écrire les paramètres</translation>
    </message>
    <message>
        <source>%1.

Write the page over it?</source>
        <translation>%1.

Écrire la page par-dessus ?</translation>
    </message>
    <message>
        <source>[%1] no Responded !!</source>
        <translation>[%1] pas de réponse !!</translation>
    </message>
    <message>
        <source>%1 from %2 to %3</source>
        <translation>%1 de %2 à %3</translation>
    </message>
    <message>
        <source>This write changes %1.

Afterwards the reader may no longer answer on this line (at 9600 baud, or without checksums). Write it?</source>
        <translation>Cette écriture change %1.

Ensuite, le lecteur risque de ne plus répondre sur cette ligne (à 9600 bauds, ou sans sommes de contrôle). L&apos;écrire ?</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>Write ZEL Parameter</source>
        <translation>Écriture des paramètres ZEL</translation>
    </message>
    <message>
        <source>Write cancelled: nothing sent</source>
        <translation>Écriture annulée : rien envoyé</translation>
    </message>
    <message>
        <source>Write Parameter Completed</source>
        <translation>Écriture des paramètres terminée</translation>
    </message>
    <message>
        <source>Write Parameter !!</source>
        <translation>Paramètres écrits !!</translation>
    </message>
    <message>
        <source>Time Out!!</source>
        <translation>Délai dépassé !!</translation>
    </message>
    <message>
        <source>Write Parameter Failed !!</source>
        <translation>Échec de l&apos;écriture des paramètres !!</translation>
    </message>
    <message>
        <source>Read back failed: %1</source>
        <translation>Relecture échouée : %1</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Vérifié</translation>
    </message>
    <message>
        <source>Read back: %1</source>
        <translation>Relu : %1</translation>
    </message>
    <message>
        <source>Auto-Exposure ...</source>
        <translation>Exposition automatique ...</translation>
    </message>
    <message>
        <source>the site journal cannot record this write: write without a record?

%1</source>
        <translation>le journal du site ne peut pas enregistrer cette écriture : écrire sans trace ?

%1</translation>
    </message>
    <message>
        <source>Write refused: %1; nothing sent</source>
        <translation>Écriture refusée : %1 ; rien envoyé</translation>
    </message>
    <message>
        <source>Writing without a record: %1</source>
        <translation>Écriture sans trace : %1</translation>
    </message>
    <message>
        <source>The journal did not take the write&apos;s outcome: %1</source>
        <translation>Le journal n&apos;a pas pris le résultat de l&apos;écriture : %1</translation>
    </message>
    <message>
        <source>[%1] No Responded!!</source>
        <translation>[%1] Pas de réponse !!</translation>
    </message>
    <message>
        <source>Setting refused: %1; nothing sent</source>
        <translation>Réglage refusé : %1 ; rien envoyé</translation>
    </message>
    <message>
        <source>[%1] Setting Failed!!</source>
        <translation>[%1] Échec du réglage !!</translation>
    </message>
    <message>
        <source>The journal did not take the renumbering&apos;s outcome: %1</source>
        <translation>Le journal n&apos;a pas pris le résultat de la renumérotation : %1</translation>
    </message>
    <message>
        <source>[%1] is its number already: not renumbered</source>
        <translation>[%1] est déjà son numéro : non renuméroté</translation>
    </message>
    <message>
        <source>[%1] already answers: not renumbered</source>
        <translation>[%1] répond déjà : non renuméroté</translation>
    </message>
    <message>
        <source>Setting Completed!!</source>
        <translation>Réglage terminé !!</translation>
    </message>
    <message>
        <source>[%1] does not answer: renumbering not confirmed</source>
        <translation>[%1] ne répond pas : renumérotation non confirmée</translation>
    </message>
    <message>
        <source>[%1] still answers: renumbering not confirmed</source>
        <translation>[%1] répond encore : renumérotation non confirmée</translation>
    </message>
    <message>
        <source>Refused: the site view is working on a bus; try again when it has finished</source>
        <translation>Refusé : la vue du site travaille sur un bus ; réessayez quand elle aura fini</translation>
    </message>
    <message>
        <source>Connect to %1 first, then read the reader here</source>
        <translation>Connectez-vous d&apos;abord à %1, puis lisez le lecteur ici</translation>
    </message>
    <message>
        <source>Reader [%1] from the site view</source>
        <translation>Lecteur [%1] depuis la vue du site</translation>
    </message>
    <message>
        <source>Profiles (*.json);;All files (*)</source>
        <translation>Profils (*.json);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save profile</source>
        <translation>Enregistrer le profil</translation>
    </message>
    <message>
        <source>Save profile: cancelled, nothing saved</source>
        <translation>Enregistrer le profil : annulé, rien d&apos;enregistré</translation>
    </message>
    <message>
        <source>Load profile</source>
        <translation>Charger un profil</translation>
    </message>
    <message>
        <source>Load profile: cancelled, the page is unchanged</source>
        <translation>Charger un profil : annulé, la page est inchangée</translation>
    </message>
    <message>
        <source>Left out of the profile: %1</source>
        <translation>Laissé hors du profil : %1</translation>
    </message>
    <message>
        <source>Profile not saved: %1</source>
        <translation>Profil non enregistré : %1</translation>
    </message>
    <message>
        <source>The profile was not saved: %1</source>
        <translation>Le profil n&apos;a pas été enregistré : %1</translation>
    </message>
    <message>
        <source>Profile saved: %1, %2 settings%3</source>
        <translation>Profil enregistré : %1, %2 réglages%3</translation>
    </message>
    <message>
        <source> (EXP_BRIGHTNESS and EXP_GAIN left out)</source>
        <translation> (EXP_BRIGHTNESS et EXP_GAIN omis)</translation>
    </message>
    <message>
        <source>Profile refused: %1</source>
        <translation>Profil refusé : %1</translation>
    </message>
    <message>
        <source>The profile was refused: %1</source>
        <translation>Le profil a été refusé : %1</translation>
    </message>
    <message>
        <source>Advanced mode is off; these settings were left as they are: %1</source>
        <translation>Le mode avancé est désactivé ; ces réglages ont été laissés tels quels : %1</translation>
    </message>
    <message>
        <source>Profile loaded: %1, %2 settings on the page, not written yet</source>
        <translation>Profil chargé : %1, %2 réglages sur la page, pas encore écrits</translation>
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
        <translation>Sens</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Octets</translation>
    </message>
</context>
<context>
    <name>zel::TrafficMonitor</name>
    <message>
        <source>Traffic monitor</source>
        <translation>Moniteur de trafic</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>all</source>
        <translation>tous</translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation>Enregistrer sous…</translation>
    </message>
    <message>
        <source>Reader:</source>
        <translation>Lecteur :</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Save traffic</source>
        <translation>Enregistrer le trafic</translation>
    </message>
    <message>
        <source>Capture files (*.pcap);;CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers de capture (*.pcap);;Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Traffic not saved: </source>
        <translation>Trafic non enregistré : </translation>
    </message>
    <message>
        <source>The traffic could not be saved: </source>
        <translation>Le trafic n&apos;a pas pu être enregistré : </translation>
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
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Envoyés</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Répondus</translation>
    </message>
    <message>
        <source>Lost %</source>
        <translation>Perdus %</translation>
    </message>
    <message>
        <source>95 % margin</source>
        <translation>Marge à 95 %</translation>
    </message>
    <message>
        <source>Bad sums</source>
        <translation>Sommes fausses</translation>
    </message>
    <message>
        <source>Garbled</source>
        <translation>Brouillés</translation>
    </message>
    <message>
        <source>RTT last</source>
        <translation>RTT dernier</translation>
    </message>
    <message>
        <source>RTT median</source>
        <translation>RTT médian</translation>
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
        <translation>Sélectionnez des lecteurs et appuyez sur Surveiller : chacun est sondé une fois par tour jusqu&apos;à l&apos;arrêt. Bougez un câble et voyez l&apos;effet.</translation>
    </message>
    <message>
        <source>A round every so often: each reader watched is probed once a round</source>
        <translation>Un tour à cet intervalle : chaque lecteur surveillé est sondé une fois par tour</translation>
    </message>
    <message>
        <source>&amp;Stop watching</source>
        <translation>&amp;Arrêter la surveillance</translation>
    </message>
    <message>
        <source>End the watch after the probe in progress (Alt+S; Esc stops any job)</source>
        <translation>Finir la surveillance après le sondage en cours (Alt+A ; Échap arrête tout travail)</translation>
    </message>
    <message>
        <source>&amp;Every:</source>
        <translation>&amp;Tous les :</translation>
    </message>
    <message>
        <source>Watching: the first round is on its way</source>
        <translation>Surveillance : le premier tour est en route</translation>
    </message>
</context>
<context>
    <name>zelctl</name>
    <message>
        <source>listening; Ctrl-C ends</source>
        <translation>à l&apos;écoute ; Ctrl-C termine</translation>
    </message>
    <message>
        <source>no serial port found: plug the adapter in</source>
        <translation>aucun port série trouvé : branchez l&apos;adaptateur</translation>
    </message>
    <message>
        <source>zelctl doctor -p PORT says what to do about a port that is not OK</source>
        <translation>zelctl doctor -p PORT dit quoi faire d&apos;un port qui n&apos;est pas OK</translation>
    </message>
    <message numerus="yes">
        <source>%n reader(s) found</source>
        <translation>
            <numerusform>%n lecteur trouvé</numerusform>
            <numerusform>%n lecteurs trouvés</numerusform>
        </translation>
    </message>
    <message>
        <source>not a terminal: use --yes</source>
        <translation>pas un terminal : utilisez --yes</translation>
    </message>
    <message>
        <source>no command given (see zelctl --help)</source>
        <translation>aucune commande donnée (voir zelctl --help)</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (see zelctl --help)</source>
        <translation>commande inconnue &apos;%1&apos; (voir zelctl --help)</translation>
    </message>
    <message>
        <source>report written to %1</source>
        <translation>rapport écrit dans %1</translation>
    </message>
    <message>
        <source> is required</source>
        <translation> est obligatoire</translation>
    </message>
    <message>
        <source>-a: this command works on one reader; give one number</source>
        <translation>-a : cette commande agit sur un seul lecteur ; donnez un seul numéro</translation>
    </message>
    <message>
        <source> given twice with different values (&apos;</source>
        <translation> donné deux fois avec des valeurs différentes (&apos;</translation>
    </message>
    <message>
        <source>&apos; and &apos;</source>
        <translation>&apos; et &apos;</translation>
    </message>
    <message>
        <source>port </source>
        <translation>port </translation>
    </message>
    <message>
        <source>-p </source>
        <translation>-p </translation>
    </message>
    <message>
        <source> and -p </source>
        <translation> et -p </translation>
    </message>
    <message>
        <source> are the same bus; give each bus once</source>
        <translation> sont le même bus ; donnez chaque bus une fois</translation>
    </message>
    <message>
        <source>--format: expected table, hex or jsonl, got &apos;</source>
        <translation>--format : attendu table, hex ou jsonl, reçu &apos;</translation>
    </message>
    <message>
        <source>--format: expected table, json, jsonl or csv, got &apos;</source>
        <translation>--format : attendu table, json, jsonl ou csv, reçu &apos;</translation>
    </message>
    <message>
        <source>--pcap: give a FILE</source>
        <translation>--pcap : donnez un FILE</translation>
    </message>
    <message>
        <source>--progress: expected auto, always or never, got &apos;</source>
        <translation>--progress : attendu auto, always ou never, reçu &apos;</translation>
    </message>
    <message>
        <source>--pcap: </source>
        <translation>--pcap : </translation>
    </message>
    <message>
        <source> keeps no capture</source>
        <translation> ne garde aucune capture</translation>
    </message>
    <message>
        <source>-p PORT is required: COMn, a device path or host:port</source>
        <translation>-p PORT est obligatoire : COMn, un chemin de périphérique ou hôte:port</translation>
    </message>
    <message>
        <source> works on one bus; give one -p</source>
        <translation> agit sur un seul bus ; donnez un seul -p</translation>
    </message>
    <message>
        <source>--model: expected t, std or both, got &apos;</source>
        <translation>--model : attendu t, std ou both, reçu &apos;</translation>
    </message>
    <message>
        <source>--line: expected auto, got &apos;</source>
        <translation>--line : attendu auto, reçu &apos;</translation>
    </message>
    <message>
        <source>--timeout: not with --line auto (each setting&apos;s pace sets the wait)</source>
        <translation>--timeout : pas avec --line auto (le rythme de chaque réglage fixe l&apos;attente)</translation>
    </message>
    <message>
        <source>--report-lang: expected one of </source>
        <translation>--report-lang : attendu l&apos;une de </translation>
    </message>
    <message>
        <source>, got &apos;</source>
        <translation>, reçu &apos;</translation>
    </message>
    <message>
        <source>: give one </source>
        <translation> : donnez un </translation>
    </message>
    <message>
        <source>: unexpected argument &apos;</source>
        <translation> : argument inattendu &apos;</translation>
    </message>
    <message>
        <source>-o: the extension names the format: .json, .csv, .html or .pdf</source>
        <translation>-o : l&apos;extension nomme le format : .json, .csv, .html ou .pdf</translation>
    </message>
    <message>
        <source>--report: the extension names the format: .json, .csv, .html or .pdf</source>
        <translation>--report : l&apos;extension nomme le format : .json, .csv, .html ou .pdf</translation>
    </message>
    <message>
        <source>--plan: </source>
        <translation>--plan : </translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source> (see zelctl </source>
        <translation> (voir zelctl </translation>
    </message>
    <message>
        <source> --help)</source>
        <translation> --help)</translation>
    </message>
    <message>
        <source>: expected </source>
        <translation> : attendu </translation>
    </message>
    <message>
        <source>invalid profile: </source>
        <translation>profil invalide : </translation>
    </message>
    <message>
        <source> does not answer</source>
        <translation> ne répond pas</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>aucun nom de fichier</translation>
    </message>
    <message>
        <source>no directory </source>
        <translation>pas de répertoire </translation>
    </message>
    <message>
        <source>directory </source>
        <translation>le répertoire </translation>
    </message>
    <message>
        <source> is not writable</source>
        <translation> n&apos;est pas accessible en écriture</translation>
    </message>
    <message>
        <source>: cannot write &apos;</source>
        <translation> : impossible d&apos;écrire &apos;</translation>
    </message>
    <message>
        <source>&apos; is the </source>
        <translation>&apos; est le fichier </translation>
    </message>
    <message>
        <source> being read; choose another file</source>
        <translation> en cours de lecture ; choisissez un autre fichier</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source> name the same file &apos;</source>
        <translation> nomment le même fichier &apos;</translation>
    </message>
    <message>
        <source>; going on without a capture</source>
        <translation> ; la suite sans capture</translation>
    </message>
    <message>
        <source>; no capture is kept, the run goes on</source>
        <translation> ; aucune capture n&apos;est gardée, l&apos;exécution continue</translation>
    </message>
    <message>
        <source>report: </source>
        <translation>rapport : </translation>
    </message>
    <message>
        <source>--plan: the plan&apos;s buses stand in for -p; give one of them</source>
        <translation>--plan : les bus du plan remplacent -p ; donnez l&apos;un ou l&apos;autre</translation>
    </message>
    <message>
        <source>the profile&apos;s %1 left alone: each reader keeps its own auto-exposure result (--include-exposure writes them)</source>
        <translation>%1 du profil laissés tels quels : chaque lecteur garde son propre résultat d&apos;exposition automatique (--include-exposure les écrit)</translation>
    </message>
    <message>
        <source> (dry run: nothing written)</source>
        <translation> (essai à blanc : rien d&apos;écrit)</translation>
    </message>
    <message>
        <source>no backup file; the journal records the readers all the same, for undo</source>
        <translation>pas de fichier de sauvegarde ; le journal enregistre quand même les lecteurs, pour l&apos;annulation</translation>
    </message>
    <message>
        <source>give one of them</source>
        <translation>donnez l&apos;un des deux</translation>
    </message>
    <message>
        <source>give a FILE</source>
        <translation>donnez un FICHIER</translation>
    </message>
    <message>
        <source>the plan&apos;s doors stand in for -a; give one of them</source>
        <translation>les portes du plan tiennent lieu de -a ; donnez l&apos;un des deux</translation>
    </message>
    <message>
        <source>the plan&apos;s doors stand in for --numbers; give one of them</source>
        <translation>les portes du plan tiennent lieu de --numbers ; donnez l&apos;un des deux</translation>
    </message>
    <message>
        <source>Enter when it is connected; s skips the door, b goes back, q ends: </source>
        <translation>Entrée quand il est branché ; s passe la porte, b revient, q termine : </translation>
    </message>
    <message>
        <source>the journal cannot be read (%1): every door is walked from the first</source>
        <translation>le journal ne peut pas être lu (%1) : les portes sont parcourues dès la première</translation>
    </message>
    <message>
        <source>every door of the plan has its reader</source>
        <translation>chaque porte du plan a son lecteur</translation>
    </message>
    <message>
        <source>%1 of %2 doors have their reader; %3 left</source>
        <translation>%1 portes sur %2 ont leur lecteur ; %3 restantes</translation>
    </message>
    <message>
        <source>waiting for readers at %1; connect them one at a time (Ctrl-C ends)</source>
        <translation>attente des lecteurs à %1 ; branchez-les un à un (Ctrl-C termine)</translation>
    </message>
    <message>
        <source>%1 doors on %2 buses in %3 groups imported into %4</source>
        <translation>%1 portes sur %2 bus en %3 groupes importées dans %4</translation>
    </message>
    <message>
        <source>--columns and --base are for plan import</source>
        <translation>--columns et --base sont pour plan import</translation>
    </message>
    <message>
        <source>plan check prints its doors; plan export -o FILE writes them</source>
        <translation>plan check affiche ses portes ; plan export -o FICHIER les écrit</translation>
    </message>
    <message>
        <source>the extension names the format: .csv or .xlsx</source>
        <translation>l&apos;extension nomme le format : .csv ou .xlsx</translation>
    </message>
    <message>
        <source>%1 has no buses</source>
        <translation>%1 n&apos;a aucun bus</translation>
    </message>
    <message>
        <source>; the as-built list is in </source>
        <translation> ; la liste telle que construite est dans </translation>
    </message>
    <message>
        <source>the journal cannot be opened (%1): no door counts as verified</source>
        <translation>le journal ne peut pas être ouvert (%1) : aucune porte ne compte comme vérifiée</translation>
    </message>
    <message>
        <source>the journal cannot be read (%1): no door counts as verified</source>
        <translation>le journal ne peut pas être lu (%1) : aucune porte ne compte comme vérifiée</translation>
    </message>
</context>
</TS>
