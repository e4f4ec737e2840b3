<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Sample</name>
    <message>
        <source>Line check of %1: %2 settings</source>
        <translation>Leitungsprüfung von %1: %1 Einstellungen</translation>
    </message>
    <message numerus="yes">
        <source>%n reader(s)</source>
        <translation>
            <numerusform>ein Leser</numerusform>
            <numerusform>%n Leser</numerusform>
        </translation>
    </message>
</context>
</TS>
