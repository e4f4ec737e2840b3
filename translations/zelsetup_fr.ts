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
</context>
</TS>
