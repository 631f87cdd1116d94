<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TfrmAsk</name>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Question Here?

</source>
        <translation>Frage hier?

</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>TfrmDLGDirectory</name>
    <message>
        <source>Add Directory</source>
        <translation>Verzeichnis hinzufügen</translation>
    </message>
    <message>
        <source>Directory : </source>
        <translation>Verzeichnis : </translation>
    </message>
    <message>
        <source>Recursive : </source>
        <translation>Rekursiv : </translation>
    </message>
    <message>
        <source>Include Sub-Directories ? </source>
        <translation>Unterverzeichnisse einbeziehen? </translation>
    </message>
    <message>
        <source>Filters : </source>
        <translation>Filter : </translation>
    </message>
    <message>
        <source>i.e. *.jpg or *.*</source>
        <translation>z. B. *.jpg oder *.*</translation>
    </message>
    <message>
        <source>Add filter</source>
        <translation>Filter hinzufügen</translation>
    </message>
    <message>
        <source>Delete selected filters</source>
        <translation>Ausgewählte Filter löschen</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
</context>
<context>
    <name>TfrmDLGInsert</name>
    <message>
        <source>Insert Variable</source>
        <translation>Variable einfügen</translation>
    </message>
    <message>
        <source>Select the variable to insert</source>
        <translation>Wählen Sie die einzufügende Variable</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Tessellon</source>
        <translation>Tessellon</translation>
    </message>
    <message>
        <source>Output Filename : </source>
        <translation>Neuer Dateiname : </translation>
    </message>
    <message>
        <source>Mask : </source>
        <translation>Maske : </translation>
    </message>
    <message>
        <source>Variables : </source>
        <translation>Variablen : </translation>
    </message>
    <message>
        <source>%ofname% - Original Filename Body</source>
        <translation>%ofname% - Ursprünglicher Dateiname ohne Endung</translation>
    </message>
    <message>
        <source>%oext% - Original File Extension</source>
        <translation>%oext% - Ursprüngliche Dateiendung</translation>
    </message>
    <message>
        <source>%width% - Image Width</source>
        <translation>%width% - Bildbreite</translation>
    </message>
    <message>
        <source>%height% - Image Height</source>
        <translation>%height% - Bildhöhe</translation>
    </message>
    <message>
        <source>%LeadZero% - File count + Leading zero &lt;10</source>
        <translation>%LeadZero% - Zähler, zweistellig mit führender Null</translation>
    </message>
    <message>
        <source>%Lead100% - File count - Leading Zero&apos;s &lt;100</source>
        <translation>%Lead100% - Zähler, dreistellig mit führenden Nullen</translation>
    </message>
    <message>
        <source>%Size% - File size in bytes</source>
        <translation>%Size% - Dateigröße in Byte</translation>
    </message>
    <message>
        <source>%SizeKB% - File size in KBytes</source>
        <translation>%SizeKB% - Dateigröße in Kilobyte</translation>
    </message>
    <message>
        <source>%SizeMB% - File size in MBytes</source>
        <translation>%SizeMB% - Dateigröße in Megabyte</translation>
    </message>
    <message>
        <source>%CRC32% - CRC 32 of File</source>
        <translation>%CRC32% - CRC-32 der Datei</translation>
    </message>
    <message>
        <source>%Stamp% - A Time Stamp, set on run</source>
        <translation>%Stamp% - Zeitstempel, beim Lauf gesetzt</translation>
    </message>
    <message>
        <source>%MD5% - MD5 of File</source>
        <translation>%MD5% - MD5 der Datei</translation>
    </message>
    <message>
        <source>%SHA1% - SHA1 of File</source>
        <translation>%SHA1% - SHA-1 der Datei</translation>
    </message>
    <message>
        <source>%Taken% - Date and Time Photo Taken</source>
        <translation>%Taken% - Aufnahmedatum und -zeit des Fotos</translation>
    </message>
    <message>
        <source>%TakenDate% - Date Photo Taken</source>
        <translation>%TakenDate% - Aufnahmedatum des Fotos</translation>
    </message>
    <message>
        <source>%Modified% - File Modified Date and Time</source>
        <translation>%Modified% - Änderungsdatum und -zeit der Datei</translation>
    </message>
    <message>
        <source>%ModifiedDate% - File Modified Date</source>
        <translation>%ModifiedDate% - Änderungsdatum der Datei</translation>
    </message>
    <message>
        <source>Output To : </source>
        <translation>Ausgabe nach : </translation>
    </message>
    <message>
        <source>Enable ? </source>
        <translation>Aktiv? </translation>
    </message>
    <message>
        <source>Overwrite : </source>
        <translation>Überschreiben : </translation>
    </message>
    <message>
        <source>Overwrite Existing Files ? </source>
        <translation>Vorhandene Dateien überschreiben? </translation>
    </message>
    <message>
        <source>Start Count At : </source>
        <translation>Zähler beginnt bei : </translation>
    </message>
    <message>
        <source>Files : </source>
        <translation>Dateien : </translation>
    </message>
    <message>
        <source>Log : </source>
        <translation>Protokoll : </translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Exits Tessellon</source>
        <translation>Beendet Tessellon</translation>
    </message>
    <message>
        <source>Create a new Tessellon task</source>
        <translation>Neue Tessellon-Aufgabe anlegen</translation>
    </message>
    <message>
        <source>Opens a Tessellon task from file</source>
        <translation>Öffnet eine Aufgabendatei</translation>
    </message>
    <message>
        <source>Saves Tessellon task to current filename</source>
        <translation>Speichert die Aufgabe unter ihrem Dateinamen</translation>
    </message>
    <message>
        <source>Save Tessellon task as...</source>
        <translation>Aufgabe speichern unter...</translation>
    </message>
    <message>
        <source>Add files to job</source>
        <translation>Dateien zur Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Add a directory to job</source>
        <translation>Verzeichnis zur Aufgabe hinzufügen</translation>
    </message>
    <message>
        <source>Deletes selected items from file list</source>
        <translation>Löscht die ausgewählten Einträge aus der Dateiliste</translation>
    </message>
    <message>
        <source>Clear the files list</source>
        <translation>Dateiliste leeren</translation>
    </message>
    <message>
        <source>Start Job</source>
        <translation>Aufgabe starten</translation>
    </message>
    <message>
        <source>Stop Job</source>
        <translation>Aufgabe anhalten</translation>
    </message>
    <message>
        <source>Undo Last Run</source>
        <translation>Letzten Lauf rückgängig machen</translation>
    </message>
    <message>
        <source>Takes back the last run: renamed files get their old names, copies go, replaced files come back from the trash</source>
        <translation>Nimmt den letzten Lauf zurück: umbenannte Dateien erhalten ihre alten Namen, Kopien werden entfernt, ersetzte Dateien kommen aus dem Papierkorb zurück</translation>
    </message>
    <message>
        <source>About Orvane</source>
        <translation>Über Orvane</translation>
    </message>
    <message>
        <source>About Tessellon</source>
        <translation>Über Tessellon</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Ausgabeverzeichnis wählen</translation>
    </message>
    <message>
        <source>No recent task files</source>
        <translation>Keine zuletzt verwendeten Aufgabendateien</translation>
    </message>
    <message>
        <source>Making new names: %1 of %2 files…</source>
        <translation>Neue Namen werden gebildet: %1 von %2 Dateien…</translation>
    </message>
    <message>
        <source>Making new names…</source>
        <translation>Neue Namen werden gebildet…</translation>
    </message>
    <message>
        <source>Add files...</source>
        <translation>Dateien hinzufügen...</translation>
    </message>
    <message>
        <source>Any File (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>WindowPrompts</name>
    <message>
        <source>Tessellon Tasks (*.tsl)</source>
        <translation>Tessellon-Aufgabendateien (*.tsl)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
</context>
</TS>
