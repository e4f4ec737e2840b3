<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>LinkStatsModel</name>
    <message>
        <source>Reader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Late</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTT min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>median</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>p95</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reader number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requests sent to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replies that came within the limit and were believed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replies that came after the limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requests that got nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replies refused: the checksum did not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replies refused or garbled: the length did not fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replies refused: another command than the one asked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replies refused: another reader&apos;s number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole frames with its number that answered nothing (a second reply, a repeat)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes that never became a frame while it was asked (noise)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortest round trip in time, ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Median round trip, ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>95th percentile of the round trips, ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longest round trip in time, ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkStatsPane</name>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start the counts afresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per reader:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stray bytes %1 · resynchronisations %2 · %3 frames/s · line busy %4 %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SiteView</name>
    <message>
        <source>Line check…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the speed and format the bus&apos;s readers answer at: tries 1200 to 115200 baud as 8N2, 8N1, 8E1 and 8O1 with the numbers given, then puts the line back to 9600 8N2 (a serial port or rfc2217:// only)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> refused: a job is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> refused: choose a bus in the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> refused: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> refused: give at most %1 numbers (each is probed at all %2 settings)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line check of %1: %2 settings, numbers %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line check of %1: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrafficModel</name>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrafficMonitor</name>
    <message>
        <source>Traffic monitor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reader:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save traffic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture files (*.pcap);;CSV files (*.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traffic not saved: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The traffic could not be saved: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
