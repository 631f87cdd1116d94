<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EntryListModel</name>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Filename / Pathname</source>
        <translation>Datei- / Pfadname</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
</context>
<context>
    <name>JobDocument</name>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Are you sure, this will clear the files list?</source>
        <translation>Sind Sie sicher? Die Dateiliste wird geleert.</translation>
    </message>
    <message>
        <source>File has changed, save first?</source>
        <translation>Die Aufgabe wurde geändert. Zuerst speichern?</translation>
    </message>
    <message>
        <source>The task file %1 is gone. Remove it from the recent task files?</source>
        <translation>Die Aufgabendatei %1 ist nicht mehr da. Aus den zuletzt verwendeten Aufgabendateien entfernen?</translation>
    </message>
    <message>
        <source>1 file cannot be copied as planned. Run the others?</source>
        <translation>1 Datei kann nicht wie geplant kopiert werden. Die übrigen ausführen?</translation>
    </message>
    <message>
        <source>1 file cannot be renamed as planned. Run the others?</source>
        <translation>1 Datei kann nicht wie geplant umbenannt werden. Die übrigen ausführen?</translation>
    </message>
    <message>
        <source>%1 files cannot be copied as planned. Run the others?</source>
        <translation>%1 Dateien können nicht wie geplant kopiert werden. Die übrigen ausführen?</translation>
    </message>
    <message>
        <source>%1 files cannot be renamed as planned. Run the others?</source>
        <translation>%1 Dateien können nicht wie geplant umbenannt werden. Die übrigen ausführen?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 copy in %2?</source>
        <translation>Letzten Lauf rückgängig machen: %1 Kopie in %2?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 copies in %2?</source>
        <translation>Letzten Lauf rückgängig machen: %1 Kopien in %2?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 rename in %2?</source>
        <translation>Letzten Lauf rückgängig machen: %1 Umbenennung in %2?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 renames in %2?</source>
        <translation>Letzten Lauf rückgängig machen: %1 Umbenennungen in %2?</translation>
    </message>
</context>
<context>
    <name>PreviewModel</name>
    <message>
        <source>The mask is empty: type a mask to see the new names.</source>
        <translation>Die Maske ist leer: Geben Sie eine Maske ein, um die neuen Namen zu sehen.</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>bereit</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>replaces an existing file</source>
        <translation>ersetzt eine vorhandene Datei</translation>
    </message>
    <message>
        <source>conflict: %1</source>
        <translation>Konflikt: %1</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Filename / Pathname</source>
        <translation>Datei- / Pfadname</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>replaces an existing file that cannot be kept</source>
        <translation>ersetzt eine vorhandene Datei, die nicht aufbewahrt werden kann</translation>
    </message>
</context>
<context>
    <name>ReplaceRulesModel</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Replace With</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>Regular Expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Match Case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>First Only</source>
        <translation>Nur den ersten</translation>
    </message>
</context>
<context>
    <name>RulesPanel</name>
    <message>
        <source>Rules After Mask : </source>
        <translation>Regeln nach der Maske : </translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Rules after the mask: replace, case, numbering, names that are taken</source>
        <translation>Regeln nach der Maske: Ersetzen, Schreibweise, Nummerierung, bereits vergebene Namen</translation>
    </message>
    <message>
        <source>Replace rules, applied in order to the file name that the mask made</source>
        <translation>Ersetzungsregeln, der Reihe nach auf den Dateinamen angewandt, den die Maske erzeugt hat</translation>
    </message>
    <message>
        <source>&amp;Add Rule</source>
        <translation>Regel &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove Rule</source>
        <translation>Regel &amp;entfernen</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>lower case</source>
        <translation>kleinbuchstaben</translation>
    </message>
    <message>
        <source>UPPER CASE</source>
        <translation>GROSSBUCHSTABEN</translation>
    </message>
    <message>
        <source>Title Case</source>
        <translation>Jedes Wort Groß</translation>
    </message>
    <message>
        <source>Sentence case</source>
        <translation>Satzanfang groß</translation>
    </message>
    <message>
        <source>&amp;Case (Name, Extension) : </source>
        <translation>&amp;Schreibweise (Name, Erweiterung) : </translation>
    </message>
    <message>
        <source>%Counter% width </source>
        <translation>%Counter%-Breite </translation>
    </message>
    <message>
        <source>step </source>
        <translation>Schritt </translation>
    </message>
    <message>
        <source>C&amp;ounter : </source>
        <translation>&amp;Zähler : </translation>
    </message>
    <message>
        <source>List order</source>
        <translation>Listenreihenfolge</translation>
    </message>
    <message>
        <source>Name (IMG_9 before IMG_10)</source>
        <translation>Name (IMG_9 vor IMG_10)</translation>
    </message>
    <message>
        <source>Date taken</source>
        <translation>Aufnahmedatum</translation>
    </message>
    <message>
        <source>Date modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>Per directory</source>
        <translation>Je Verzeichnis</translation>
    </message>
    <message>
        <source>&amp;Number In : </source>
        <translation>&amp;Nummerieren nach : </translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Fehlschlagen</translation>
    </message>
    <message>
        <source>Add a number</source>
        <translation>Nummer anhängen</translation>
    </message>
    <message>
        <source>The suffix before the extension; %n stands for the number</source>
        <translation>Das Suffix vor der Erweiterung; %n steht für die Nummer</translation>
    </message>
    <message>
        <source>Same &amp;Name : </source>
        <translation>&amp;Gleicher Name : </translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>, stopped after %1 of %2</source>
        <translation>, angehalten nach %1 von %2</translation>
    </message>
    <message>
        <source>Making new names: %1 of %2 files</source>
        <translation>Neue Namen werden gebildet: %1 von %2 Dateien</translation>
    </message>
    <message>
        <source>%1 of %2 files: %3</source>
        <translation>%1 von %2 Dateien: %3</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 kopiert</translation>
    </message>
    <message>
        <source>%1 renamed</source>
        <translation>%1 umbenannt</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 copy removed, %2 failed</source>
        <translation>%1 Kopie entfernt, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 copies removed, %2 failed</source>
        <translation>%1 Kopien entfernt, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 rename undone, %2 failed</source>
        <translation>%1 Umbenennung rückgängig gemacht, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 renames undone, %2 failed</source>
        <translation>%1 Umbenennungen rückgängig gemacht, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Task file not found: %1</source>
        <translation>Aufgabendatei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>%1 file: </source>
        <translation>%1 Datei: </translation>
    </message>
    <message>
        <source>%1 files: </source>
        <translation>%1 Dateien: </translation>
    </message>
    <message>
        <source>%1 to copy</source>
        <translation>%1 zu kopieren</translation>
    </message>
    <message>
        <source>%1 to rename</source>
        <translation>%1 umzubenennen</translation>
    </message>
    <message>
        <source>, %1 unchanged</source>
        <translation>, %1 unverändert</translation>
    </message>
    <message>
        <source>, %1 replaces an existing file</source>
        <translation>, %1 ersetzt eine vorhandene Datei</translation>
    </message>
    <message>
        <source>, %1 replace existing files</source>
        <translation>, %1 ersetzen vorhandene Dateien</translation>
    </message>
    <message>
        <source>, %1 conflict</source>
        <translation>, %1 Konflikt</translation>
    </message>
    <message>
        <source>, %1 conflicts</source>
        <translation>, %1 Konflikte</translation>
    </message>
</context>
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
    <message>
        <source>%Artist% - Artist of the Song</source>
        <translation>%Artist% - Interpret des Stücks</translation>
    </message>
    <message>
        <source>%AlbumArtist% - Album Artist</source>
        <translation>%AlbumArtist% - Interpret des Albums</translation>
    </message>
    <message>
        <source>%Album% - Album Title</source>
        <translation>%Album% - Titel des Albums</translation>
    </message>
    <message>
        <source>%Title% - Song Title</source>
        <translation>%Title% - Titel des Stücks</translation>
    </message>
    <message>
        <source>%Genre% - Genre of the Song</source>
        <translation>%Genre% - Genre des Stücks</translation>
    </message>
    <message>
        <source>%Year% - Year of the Song</source>
        <translation>%Year% - Jahr des Stücks</translation>
    </message>
    <message>
        <source>%Track% - Track Number, Two Digits</source>
        <translation>%Track% - Titelnummer, zweistellig</translation>
    </message>
    <message>
        <source>%Disc% - Disc Number</source>
        <translation>%Disc% - CD-Nummer</translation>
    </message>
    <message>
        <source>%Camera% - Camera Make and Model</source>
        <translation>%Camera% - Hersteller und Modell der Kamera</translation>
    </message>
    <message>
        <source>%Lens% - Lens Model</source>
        <translation>%Lens% - Modell des Objektivs</translation>
    </message>
    <message>
        <source>%DateTime% - Date and Time Taken, else Modified</source>
        <translation>%DateTime% - Aufnahmedatum und -uhrzeit, sonst Änderungsdatum</translation>
    </message>
    <message>
        <source>%Date% - Date Taken, else Modified</source>
        <translation>%Date% - Aufnahmedatum, sonst Änderungsdatum</translation>
    </message>
    <message>
        <source>%Counter% - File count, zero padded to the counter width</source>
        <translation>%Counter% - Dateizähler, mit Nullen auf die Zählerbreite aufgefüllt</translation>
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
