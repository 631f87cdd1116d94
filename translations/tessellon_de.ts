<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Content</name>
    <message>
        <source>The digest %1 is not available</source>
        <translation>Die Prüfsumme %1 ist nicht verfügbar</translation>
    </message>
    <message>
        <source>The digest cannot be started</source>
        <translation>Die Prüfsumme kann nicht begonnen werden</translation>
    </message>
</context>
<context>
    <name>DirectoryEdit</name>
    <message>
        <source>Browse for a directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
</context>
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
    <name>ErrorMessages</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>no trash can be had on its file system</source>
        <translation>auf seinem Dateisystem ist kein Papierkorb zu haben</translation>
    </message>
</context>
<context>
    <name>Job</name>
    <message>
        <source>Copied: %1 to: %2</source>
        <translation>Kopiert: %1 nach: %2</translation>
    </message>
    <message>
        <source>Failed to Copy: %1</source>
        <translation>Kopieren fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>changed since its new name was made</source>
        <translation>seit der Bildung seines neuen Namens geändert</translation>
    </message>
    <message>
        <source>left under the hidden name %1 after %2</source>
        <translation>unter dem versteckten Namen %1 zurückgelassen nach %2</translation>
    </message>
    <message>
        <source>no trash can be had: %1</source>
        <translation>kein Papierkorb zu haben: %1</translation>
    </message>
    <message>
        <source>its file system cannot exchange two names</source>
        <translation>sein Dateisystem kann zwei Namen nicht tauschen</translation>
    </message>
    <message>
        <source>replaced without keeping the old file, as %1</source>
        <translation>ersetzt, ohne die alte Datei zu behalten, da %1</translation>
    </message>
    <message>
        <source>cannot move the old file to the trash: %1</source>
        <translation>die alte Datei kann nicht in den Papierkorb verschoben werden: %1</translation>
    </message>
    <message>
        <source>the file it replaced is kept as %1</source>
        <translation>die ersetzte Datei bleibt als %1 erhalten</translation>
    </message>
    <message>
        <source>not renamed, as %1 could not be moved in its turn</source>
        <translation>nicht umbenannt, da %1 an der Reihe nicht verschoben werden konnte</translation>
    </message>
    <message>
        <source>the new name is empty</source>
        <translation>der neue Name ist leer</translation>
    </message>
    <message>
        <source>the new name &quot;%1&quot; is not a file name</source>
        <translation>der neue Name &quot;%1&quot; ist kein Dateiname</translation>
    </message>
    <message>
        <source>the new name is longer than 255 bytes</source>
        <translation>der neue Name ist länger als 255 Byte</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>exists and overwriting is off</source>
        <translation>ist vorhanden und Überschreiben ist aus</translation>
    </message>
    <message>
        <source>is the same file as %1</source>
        <translation>ist dieselbe Datei wie %1</translation>
    </message>
    <message>
        <source>the new name would hide the file</source>
        <translation>der neue Name würde die Datei verstecken</translation>
    </message>
    <message>
        <source>another file of this run is named %1</source>
        <translation>eine andere Datei dieses Laufs heißt %1</translation>
    </message>
    <message>
        <source>Building file list...</source>
        <translation>Dateiliste wird erstellt...</translation>
    </message>
    <message>
        <source>Built file list!</source>
        <translation>Dateiliste erstellt!</translation>
    </message>
    <message>
        <source>Cannot search directory %1: %2</source>
        <translation>Verzeichnis %1 kann nicht durchsucht werden: %2</translation>
    </message>
    <message>
        <source>it was moved or replaced during the search</source>
        <translation>es wurde während der Suche verschoben oder ersetzt</translation>
    </message>
    <message>
        <source>Started Task</source>
        <translation>Aufgabe gestartet</translation>
    </message>
    <message>
        <source>Task complete!</source>
        <translation>Aufgabe abgeschlossen!</translation>
    </message>
    <message>
        <source>Renaming: %1 to: %2</source>
        <translation>Umbenennen: %1 in: %2</translation>
    </message>
    <message>
        <source>Failed to Rename: %1</source>
        <translation>Umbenennen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>is a file of this run</source>
        <translation>ist eine Datei dieses Laufs</translation>
    </message>
    <message>
        <source>the replacement refers to group %1, which the expression does not have</source>
        <translation>der Ersatz verweist auf die Gruppe %1, die der Ausdruck nicht hat</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <translation>%1 an Position %2</translation>
    </message>
    <message>
        <source>Replace rule %1, &quot;%2&quot;: %3</source>
        <translation>Ersetzungsregel %1, &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>replace rule %1 gave up on this name (the pattern takes too long)</source>
        <translation>Ersetzungsregel %1 hat bei diesem Namen aufgegeben (das Muster braucht zu lange)</translation>
    </message>
    <message>
        <source>the new name &quot;%1&quot; holds a &quot;/&quot;</source>
        <translation>der neue Name &quot;%1&quot; enthält ein &quot;/&quot;</translation>
    </message>
    <message>
        <source>the new name holds a NUL character</source>
        <translation>der neue Name enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>the start count %1 would take the counter of the last of %2 files past %3</source>
        <translation>der Startwert %1 brächte den Zähler der letzten von %2 Dateien über %3</translation>
    </message>
    <message>
        <source>Recovered: %1 to: %2</source>
        <translation>Wiederhergestellt: %1 nach: %2</translation>
    </message>
    <message>
        <source>Recovered: removed %1</source>
        <translation>Wiederhergestellt: %1 entfernt</translation>
    </message>
    <message>
        <source>the file it replaces cannot be kept: %1</source>
        <translation>die Datei, die sie ersetzt, kann nicht behalten werden: %1</translation>
    </message>
    <message>
        <source>the runs directory must be a directory of yours that no one else can write to (owner %1, mode %2); its journals are not trusted</source>
        <translation>das Verzeichnis der Läufe muss ein eigenes Verzeichnis sein, in das niemand sonst schreiben kann (Eigentümer %1, Modus %2); seinen Journalen wird nicht vertraut</translation>
    </message>
    <message>
        <source>the run&apos;s journal cannot be written (%1); undo will judge from the files alone</source>
        <translation>das Journal des Laufs kann nicht geschrieben werden (%1); das Rückgängigmachen urteilt allein nach den Dateien</translation>
    </message>
    <message>
        <source>belongs to another user; its journal is not trusted</source>
        <translation>gehört einem anderen Benutzer; seinem Journal wird nicht vertraut</translation>
    </message>
    <message>
        <source>a damaged journal (line %1)</source>
        <translation>ein beschädigtes Journal (Zeile %1)</translation>
    </message>
    <message>
        <source>too large for a journal</source>
        <translation>zu groß für ein Journal</translation>
    </message>
    <message>
        <source>not a journal of a Tessellon run</source>
        <translation>kein Journal eines Tessellon-Laufs</translation>
    </message>
    <message>
        <source>Stopped by user!</source>
        <translation>Vom Benutzer angehalten!</translation>
    </message>
    <message>
        <source>the file it replaced was not kept: %1</source>
        <translation>die ersetzte Datei wurde nicht behalten: %1</translation>
    </message>
    <message>
        <source>the run&apos;s journal has no record of where it went</source>
        <translation>das Journal des Laufs verzeichnet nicht, wohin sie kam</translation>
    </message>
    <message>
        <source>the journal names %1, which is in no trash of yours</source>
        <translation>das Journal nennt %1, das in keinem Ihrer Papierkörbe liegt</translation>
    </message>
    <message>
        <source>the file it replaced is no longer in the trash at %1</source>
        <translation>die ersetzte Datei liegt nicht mehr im Papierkorb unter %1</translation>
    </message>
    <message>
        <source>the file that the run renamed is no longer there</source>
        <translation>die Datei, die der Lauf umbenannt hat, ist nicht mehr da</translation>
    </message>
    <message>
        <source>is no longer the file that the run renamed</source>
        <translation>ist nicht mehr die Datei, die der Lauf umbenannt hat</translation>
    </message>
    <message>
        <source>changed since the run copied it; kept</source>
        <translation>seit der Lauf sie kopiert hat geändert; behalten</translation>
    </message>
    <message>
        <source>is no longer the copy that the run made; kept</source>
        <translation>ist nicht mehr die Kopie, die der Lauf gemacht hat; behalten</translation>
    </message>
    <message>
        <source>is no longer the file that the run replaced</source>
        <translation>ist nicht mehr die Datei, die der Lauf ersetzt hat</translation>
    </message>
    <message>
        <source>Removing: %1</source>
        <translation>Entfernen: %1</translation>
    </message>
    <message>
        <source>Failed to Remove: %1</source>
        <translation>Entfernen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Restoring: %1 to: %2</source>
        <translation>Wiederherstellen: %1 nach: %2</translation>
    </message>
    <message>
        <source>Failed to Restore: %1</source>
        <translation>Wiederherstellen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Failed to Undo: %1</source>
        <translation>Rückgängigmachen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Started Undo</source>
        <translation>Rückgängigmachen gestartet</translation>
    </message>
    <message>
        <source>Undo complete!</source>
        <translation>Rückgängigmachen abgeschlossen!</translation>
    </message>
    <message>
        <source>%1: cannot mark the run undone; a later undo finds nothing left to do</source>
        <translation>%1: der Lauf kann nicht als rückgängig gemacht markiert werden; ein späteres Rückgängigmachen findet nichts mehr zu tun</translation>
    </message>
    <message>
        <source>the suffix &quot;%1&quot; has no %n for the number</source>
        <translation>das Suffix &quot;%1&quot; hat kein %n für die Nummer</translation>
    </message>
    <message>
        <source>the suffix &quot;%1&quot; holds a &quot;/&quot; or a NUL</source>
        <translation>das Suffix &quot;%1&quot; enthält ein &quot;/&quot; oder ein NUL</translation>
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
    <message>
        <source>%1[*] — %2</source>
        <extracomment>The window&apos;s title: the task file&apos;s name, the unsaved-changes mark that Qt shows as &quot;*&quot; (keep &quot;[*]&quot; right after the name), and the program&apos;s name.</extracomment>
        <translation>%1[*] — %2</translation>
    </message>
</context>
<context>
    <name>Storage</name>
    <message>
        <source>a line break</source>
        <translation>einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>the end-of-file character (0x1A)</source>
        <translation>das Dateiende-Zeichen (0x1A)</translation>
    </message>
    <message>
        <source>cannot be saved: %1 contains %2</source>
        <translation>kann nicht gespeichert werden: %1 enthält %2</translation>
    </message>
    <message>
        <source>the mask</source>
        <translation>die Maske</translation>
    </message>
    <message>
        <source>the output directory</source>
        <translation>das Ausgabeverzeichnis</translation>
    </message>
    <message>
        <source>the conflict suffix</source>
        <translation>das Konfliktsuffix</translation>
    </message>
    <message>
        <source>the type of entry %1</source>
        <translation>der Typ von Eintrag %1</translation>
    </message>
    <message>
        <source>the path of entry %1</source>
        <translation>der Pfad von Eintrag %1</translation>
    </message>
    <message>
        <source>the parameters of entry %1</source>
        <translation>die Parameter von Eintrag %1</translation>
    </message>
    <message>
        <source>the options of entry %1</source>
        <translation>die Optionen von Eintrag %1</translation>
    </message>
    <message>
        <source>[%1] %2=%3 is not a value it can take; the default is used</source>
        <translation>[%1] %2=%3 ist kein Wert, den es annehmen kann; die Vorgabe gilt</translation>
    </message>
    <message>
        <source>[%1] %2: unknown option %3 is ignored</source>
        <translation>[%1] %2: unbekannte Option %3 wird ignoriert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid colour value</source>
        <translation>&quot;%1&quot; ist kein gültiger Farbwert</translation>
    </message>
</context>
<context>
    <name>Tessellon</name>
    <message>
        <source>Usage: tessellon [TASK.tsl [go]]
       tessellon --add PATH...
       tessellon -h | --help | -v | --version

Opens the Tessellon window, a batch renamer: a job of files and directories,
a name mask of text and variables such as %ofname%, %oext%, %width%, %height%,
%LeadZero% and %CRC32%, a start count, an optional output directory and an
overwrite switch. A run renames every file in place or copies it under its new
name into the output directory, with a time-stamped log.

  TASK.tsl      a task file saved by Tessellon, opened at start
  go            any second argument starts the job at once
  --add PATH... a new job with these entries: files as File entries, folders
                as Directory entries searched for every file with their
                subdirectories (the file manager&apos;s &quot;Rename with Tessellon&quot;)
  -h, --help    print this help and exit
  -v, --version print the version and exit

The mask variables and what each gives are listed by
&quot;tessellon-run --help-variables&quot; and in tessellon(1). Jobs run without a
window with tessellon-run(1).
</source>
        <translation>Aufruf: tessellon [AUFGABE.tsl [go]]
       tessellon --add PFAD...
       tessellon -h | --help | -v | --version

Öffnet das Fenster von Tessellon, einem Umbenenner für viele Dateien: eine
Aufgabe aus Dateien und Verzeichnissen, eine Namensmaske aus Text und Variablen
wie %ofname%, %oext%, %width%, %height%, %LeadZero% und %CRC32%, ein
Startwert des Zählers, ein wahlweises Ausgabeverzeichnis und ein Schalter zum
Überschreiben. Ein Lauf benennt jede Datei an Ort und Stelle um oder kopiert
sie unter ihrem neuen Namen in das Ausgabeverzeichnis, mit einem Protokoll mit
Zeitstempeln.

  AUFGABE.tsl   eine von Tessellon gespeicherte Aufgabendatei, beim Start
                geöffnet
  go            ein beliebiges zweites Argument startet die Aufgabe sofort
  --add PFAD... eine neue Aufgabe mit diesen Einträgen: Dateien als Einträge
                vom Typ File, Ordner als Einträge vom Typ Directory, in denen
                samt Unterverzeichnissen jede Datei gesucht wird (das
                &quot;Mit Tessellon umbenennen&quot; des Dateimanagers)
  -h, --help    diese Hilfe ausgeben und beenden
  -v, --version die Version ausgeben und beenden

Die Maskenvariablen und was jede liefert, listen
&quot;tessellon-run --help-variables&quot; und tessellon(1) auf. Aufgaben laufen ohne
Fenster mit tessellon-run(1).
</translation>
    </message>
</context>
<context>
    <name>TessellonRun</name>
    <message>
        <source>Renames or copies files by a name mask, as a Tessellon job does.</source>
        <extracomment>Every paragraph of the help: lines of at most 80 characters.</extracomment>
        <translation>Benennt Dateien nach einer Namensmaske um oder kopiert sie, wie es eine
Tessellon-Aufgabe tut.</translation>
    </message>
    <message>
        <source>Each log line goes to standard output as it is written; on a terminal a
progress bar runs on standard error. Ctrl+C stops the run after the file in
hand (a second Ctrl+C ends the program at once).</source>
        <translation>Jede Protokollzeile geht auf die Standardausgabe, sobald sie geschrieben ist;
auf einem Terminal läuft ein Fortschrittsbalken auf der Standardfehlerausgabe.
Strg+C hält den Lauf nach der gerade bearbeiteten Datei an (ein zweites Strg+C
beendet das Programm sofort).</translation>
    </message>
    <message>
        <source>With TASK.tsl, the job saved in that task file is loaded and run, exactly as
the window would run it. Options given beside a task file override its
settings (--mask, --start, --output, --no-overwrite and the rules after the
mask, --find taking the place of its replace rules), and --file and --dir add
entries after the task file&apos;s own.</source>
        <translation>Mit TASK.tsl wird die in dieser Aufgabendatei gespeicherte Aufgabe geladen und
ausgeführt, genau wie das Fenster sie ausführen würde. Optionen neben einer
Aufgabendatei gehen ihren Einstellungen vor (--mask, --start, --output,
--no-overwrite und die Regeln nach der Maske, wobei --find an die Stelle ihrer
Ersetzungsregeln tritt), und --file und --dir fügen Einträge nach denen der
Aufgabendatei hinzu.</translation>
    </message>
    <message>
        <source>The rules after the mask edit each new name (the file name, never its
directory): the replace rules in order (--find, --replace, --first, --regex,
--match-case), then the case (--case, --ext-case). %Counter% is the counter
padded to --counter-width digits; --sort, --reverse, --step and
--counter-per-directory say how files are numbered. With --on-conflict number,
a name that another file of the run or an existing file holds gets the
smallest free suffix (-1, -2, ...) instead of failing. A pattern that does not
compile is a usage error.</source>
        <translation>Die Regeln nach der Maske bearbeiten jeden neuen Namen (den Dateinamen, nie
sein Verzeichnis): erst die Ersetzungsregeln der Reihe nach (--find, --replace,
--first, --regex, --match-case), dann die Schreibweise (--case, --ext-case).
%Counter% ist der Zähler, mit Nullen auf --counter-width Stellen aufgefüllt;
--sort, --reverse, --step und --counter-per-directory bestimmen, wie die
Dateien nummeriert werden. Mit --on-conflict number erhält ein Name, den eine
andere Datei des Laufs oder eine vorhandene Datei schon trägt, das kleinste
freie Suffix (-1, -2, ...), statt fehlzuschlagen. Ein Muster, das sich nicht
übersetzen lässt, ist ein Aufruffehler.</translation>
    </message>
    <message>
        <source>Every file that cannot be renamed or copied is logged as the window logs it,
and its reason follows on standard error (&quot;tessellon-run: PATH: REASON&quot;). A
summary (&quot;3 renamed, 1 failed, 0 skipped&quot;) ends the run on standard error. On
a terminal, control characters and bytes that are not UTF-8 in names are shown
escaped (\n, \ooo), so a name cannot forge a log line.</source>
        <translation>Jede Datei, die sich nicht umbenennen oder kopieren lässt, wird protokolliert,
wie das Fenster sie protokolliert, und ihr Grund folgt auf der
Standardfehlerausgabe (&quot;tessellon-run: PFAD: GRUND&quot;). Eine Zusammenfassung (&quot;3
umbenannt, 1 fehlgeschlagen, 0 übersprungen&quot;) beendet den Lauf auf der
Standardfehlerausgabe. Auf einem Terminal werden Steuerzeichen und Bytes, die
kein UTF-8 sind, in Namen maskiert angezeigt (\n, \ooo), damit ein Name keine
Protokollzeile vortäuschen kann.</translation>
    </message>
    <message>
        <source>--dry-run --json prints one JSON object per line and file: &quot;source&quot;,
&quot;destination&quot;, &quot;counter&quot;, &quot;status&quot; (ready, unchanged, replaces or conflict)
and &quot;reason&quot;. Names are bytes: a byte that is not part of valid UTF-8 is
written as the escape \udcXX (XX its value in hexadecimal), so names survive
exactly.</source>
        <translation>--dry-run --json gibt je Datei ein JSON-Objekt pro Zeile aus: &quot;source&quot;,
&quot;destination&quot;, &quot;counter&quot;, &quot;status&quot; (ready, unchanged, replaces oder conflict)
und &quot;reason&quot;. Namen sind Bytes: Ein Byte, das nicht zu gültigem UTF-8 gehört,
wird als Escape \udcXX geschrieben (XX sein Wert hexadezimal), damit Namen
unverändert erhalten bleiben.</translation>
    </message>
    <message>
        <source>Every run that renames or copies something first writes a journal under
$XDG_STATE_HOME/tessellon/runs (~/.local/state/tessellon/runs); the last 50
are kept. --undo takes the newest run back, --undo JOURNAL a given one: each
file goes back to its old name, each copy is removed, and each file that the
run replaced comes back from the trash, but only while the file is still the
one the run moved or made and the old name is free; undo never replaces
anything. --undo --dry-run shows what undo would do; --list-runs lists the
journals. With Overwrite on, a file that a new name replaces goes to the trash.</source>
        <translation>Jeder Lauf, der etwas umbenennt oder kopiert, schreibt zuerst ein Journal unter
$XDG_STATE_HOME/tessellon/runs (~/.local/state/tessellon/runs); die letzten 50
werden aufbewahrt. --undo nimmt den neuesten Lauf zurück, --undo JOURNAL einen
bestimmten: Jede Datei erhält ihren alten Namen zurück, jede Kopie wird
entfernt, und jede Datei, die der Lauf ersetzt hat, kommt aus dem Papierkorb
zurück, aber nur, solange die Datei noch die ist, die der Lauf verschoben oder
angelegt hat, und der alte Name frei ist; Rückgängigmachen ersetzt nie etwas.
--undo --dry-run zeigt, was das Rückgängigmachen täte; --list-runs listet die
Journale auf. Mit eingeschaltetem Überschreiben kommt eine Datei, die ein neuer
Name ersetzt, in den Papierkorb.</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file was renamed or copied, 3 when the run completed
but one or more files failed (or, in a dry run, would fail), 130 after a stop,
1 when an error ended the run (a checksum that cannot be read, a log that
cannot be written), 2 for a usage error, a task file that does not exist, or
a file that is not a task file.</source>
        <translation>Rückgabewert: 0, wenn jede Datei umbenannt oder kopiert wurde, 3, wenn der Lauf
zu Ende ging, aber eine oder mehrere Dateien fehlschlugen (oder in einem
Probelauf fehlschlagen würden), 130 nach einem Anhalten, 1, wenn ein Fehler den
Lauf beendet hat (eine Prüfsumme, die sich nicht lesen lässt, ein Protokoll,
das sich nicht schreiben lässt), 2 bei einem Aufruffehler, einer Aufgabendatei,
die es nicht gibt, oder einer Datei, die keine Aufgabendatei ist.</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Beispiele:</translation>
    </message>
    <message>
        <source>Prints this help and exits.</source>
        <translation>Gibt diese Hilfe aus und beendet sich.</translation>
    </message>
    <message>
        <source>Lists the mask variables with what each gives, and exits.</source>
        <translation>Listet die Maskenvariablen mit dem auf, was jede liefert, und beendet sich.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Zeigt die Versionsinformationen an.</translation>
    </message>
    <message>
        <source>The name mask: text and variables such as %ofname%, %oext%, %LeadZero% (see --help-variables).</source>
        <translation>Die Namensmaske: Text und Variablen wie %ofname%, %oext%, %LeadZero% (siehe --help-variables).</translation>
    </message>
    <message>
        <source>Counter of the first file (default 1; below 1 counts as 1).</source>
        <translation>Zähler der ersten Datei (Vorgabe 1; unter 1 zählt als 1).</translation>
    </message>
    <message>
        <source>--start needs a whole number, not %1</source>
        <translation>--start braucht eine ganze Zahl, nicht %1</translation>
    </message>
    <message>
        <source>Copy every file into &lt;dir&gt; under its new name instead of renaming it in place.</source>
        <translation>Jede Datei unter ihrem neuen Namen nach &lt;dir&gt; kopieren, statt sie an Ort und Stelle umzubenennen.</translation>
    </message>
    <message>
        <source>Never replace a file that exists at a destination.</source>
        <translation>Nie eine Datei ersetzen, die an einem Ziel schon vorhanden ist.</translation>
    </message>
    <message>
        <source>Add a file. Repeatable; entries keep their order.</source>
        <translation>Eine Datei hinzufügen. Wiederholbar; die Einträge behalten ihre Reihenfolge.</translation>
    </message>
    <message>
        <source>Add a directory to search. Repeatable.</source>
        <translation>Ein zu durchsuchendes Verzeichnis hinzufügen. Wiederholbar.</translation>
    </message>
    <message>
        <source>An extension pattern such as *.jpg for the --dir before it; given before any --dir, for every --dir without a --filter of its own. Repeatable. A --dir without any takes every file.</source>
        <translation>Ein Erweiterungsmuster wie *.jpg für das --dir davor; vor jedem --dir angegeben, für jedes --dir ohne eigenes --filter. Wiederholbar. Ein --dir ohne Filter nimmt jede Datei.</translation>
    </message>
    <message>
        <source>Search the subdirectories of the --dir before it too; given before any --dir, of every --dir.</source>
        <translation>Auch die Unterverzeichnisse des --dir davor durchsuchen; vor jedem --dir angegeben, die von jedem --dir.</translation>
    </message>
    <message>
        <source>Replace &lt;text&gt; in each new name (the file name, not its directory) by the --replace after it, or remove it when none follows; every match unless --first follows. Repeatable: the rules apply in order, after the mask.</source>
        <translation>&lt;text&gt; in jedem neuen Namen (dem Dateinamen, nicht seinem Verzeichnis) durch das --replace danach ersetzen oder, wenn keines folgt, entfernen; jeden Treffer, außer wenn --first folgt. Wiederholbar: Die Regeln gelten der Reihe nach, nach der Maske.</translation>
    </message>
    <message>
        <source>The replacement of the --find before it; with --regex, \0 to \9 and ${name} insert groups and \\ a backslash.</source>
        <translation>Der Ersatz für das --find davor; mit --regex fügen \0 bis \9 und ${name} Gruppen ein und \\ einen Backslash.</translation>
    </message>
    <message>
        <source>--replace needs a --find of its own before it</source>
        <translation>--replace braucht davor ein eigenes --find</translation>
    </message>
    <message>
        <source>The --find before it replaces its first match only.</source>
        <translation>Das --find davor ersetzt nur seinen ersten Treffer.</translation>
    </message>
    <message>
        <source>--first needs a --find before it</source>
        <translation>--first braucht davor ein --find</translation>
    </message>
    <message>
        <source>Every --find is a regular expression (PCRE2 syntax).</source>
        <translation>Jedes --find ist ein regulärer Ausdruck (PCRE2-Syntax).</translation>
    </message>
    <message>
        <source>Every --find matches case (otherwise case is ignored).</source>
        <translation>Jedes --find beachtet Groß-/Kleinschreibung (sonst wird sie ignoriert).</translation>
    </message>
    <message>
        <source>The case of each new name before its last dot: lower, upper, title or sentence.</source>
        <translation>Die Schreibweise jedes neuen Namens vor seinem letzten Punkt: lower, upper, title oder sentence.</translation>
    </message>
    <message>
        <source>--case needs lower, upper, title or sentence, not %1</source>
        <translation>--case braucht lower, upper, title oder sentence, nicht %1</translation>
    </message>
    <message>
        <source>The case of each new name&apos;s extension: lower or upper.</source>
        <translation>Die Schreibweise der Erweiterung jedes neuen Namens: lower oder upper.</translation>
    </message>
    <message>
        <source>--ext-case needs lower or upper, not %1</source>
        <translation>--ext-case braucht lower oder upper, nicht %1</translation>
    </message>
    <message>
        <source>Pad %Counter% with zeros to &lt;n&gt; digits, 0 to 12 (default 0: no padding).</source>
        <translation>%Counter% mit Nullen auf &lt;n&gt; Stellen auffüllen, 0 bis 12 (Vorgabe 0: kein Auffüllen).</translation>
    </message>
    <message>
        <source>--counter-width needs a whole number from 0 to 12, not %1</source>
        <translation>--counter-width braucht eine ganze Zahl von 0 bis 12, nicht %1</translation>
    </message>
    <message>
        <source>Add &lt;n&gt; to the counter from one file to the next (default 1).</source>
        <translation>&lt;n&gt; von einer Datei zur nächsten zum Zähler addieren (Vorgabe 1).</translation>
    </message>
    <message>
        <source>--step needs a whole number of 1 or more, not %1</source>
        <translation>--step braucht eine ganze Zahl ab 1, nicht %1</translation>
    </message>
    <message>
        <source>The order in which files get their counter: list (default), name (IMG_9 before IMG_10), taken (Exif date; files without one last), modified or size.</source>
        <translation>Die Reihenfolge, in der Dateien ihren Zähler erhalten: list (Vorgabe), name (IMG_9 vor IMG_10), taken (Exif-Datum; Dateien ohne eines zuletzt), modified oder size.</translation>
    </message>
    <message>
        <source>--sort needs list, name, taken, modified or size, not %1</source>
        <translation>--sort braucht list, name, taken, modified oder size, nicht %1</translation>
    </message>
    <message>
        <source>Number the files in descending order.</source>
        <translation>Die Dateien in absteigender Reihenfolge nummerieren.</translation>
    </message>
    <message>
        <source>Start the counter again in each directory.</source>
        <translation>Den Zähler in jedem Verzeichnis neu beginnen.</translation>
    </message>
    <message>
        <source>When two files would get the same name, or an existing file holds it and overwriting is off: fail (default) or number (the first keeps the name, the others get -1, -2, ...).</source>
        <translation>Wenn zwei Dateien denselben Namen erhielten oder eine vorhandene Datei ihn trägt und Überschreiben aus ist: fail (Vorgabe) oder number (die erste behält den Namen, die anderen erhalten -1, -2, ...).</translation>
    </message>
    <message>
        <source>--on-conflict needs fail or number, not %1</source>
        <translation>--on-conflict braucht fail oder number, nicht %1</translation>
    </message>
    <message>
        <source>The suffix that --on-conflict number puts before the extension, %n standing for the number (default -%n; &quot; (%n)&quot; gives &quot;name (1).jpg&quot;).</source>
        <translation>Das Suffix, das --on-conflict number vor die Erweiterung setzt, %n steht für die Nummer (Vorgabe -%n; &quot; (%n)&quot; ergibt &quot;name (1).jpg&quot;).</translation>
    </message>
    <message>
        <source>Print each file&apos;s source and destination (&quot;SOURCE -&gt; DESTINATION&quot;) and change nothing.</source>
        <translation>Quelle und Ziel jeder Datei ausgeben (&quot;QUELLE -&gt; ZIEL&quot;) und nichts ändern.</translation>
    </message>
    <message>
        <source>With --dry-run: one JSON object per file (see below).</source>
        <translation>Mit --dry-run: ein JSON-Objekt je Datei (siehe unten).</translation>
    </message>
    <message>
        <source>Take back the newest run, or the run of the JOURNAL given instead of a task file.</source>
        <translation>Den neuesten Lauf zurücknehmen oder den Lauf des statt einer Aufgabendatei angegebenen JOURNAL.</translation>
    </message>
    <message>
        <source>List the journals of the runs that can be taken back, oldest first.</source>
        <translation>Die Journale der Läufe auflisten, die sich zurücknehmen lassen, die ältesten zuerst.</translation>
    </message>
    <message>
        <source>%1 goes with --find</source>
        <translation>%1 gehört zu --find</translation>
    </message>
    <message>
        <source>A task file saved by Tessellon (optional).</source>
        <translation>Eine von Tessellon gespeicherte Aufgabendatei (optional).</translation>
    </message>
    <message>
        <source>--%1 needs a value, not the option %2</source>
        <translation>--%1 braucht einen Wert, nicht die Option %2</translation>
    </message>
    <message>
        <source>--%1 needs a value that is not empty</source>
        <translation>--%1 braucht einen Wert, der nicht leer ist</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>--%1 does not go with --undo</source>
        <translation>--%1 passt nicht zu --undo</translation>
    </message>
    <message>
        <source>--%1 does not go with --list-runs</source>
        <translation>--%1 passt nicht zu --list-runs</translation>
    </message>
    <message>
        <source>--undo does not go with --list-runs</source>
        <translation>--undo passt nicht zu --list-runs</translation>
    </message>
    <message>
        <source>--list-runs takes no other argument</source>
        <translation>--list-runs nimmt kein weiteres Argument</translation>
    </message>
    <message>
        <source>no --mask and no task file given</source>
        <translation>weder --mask noch eine Aufgabendatei angegeben</translation>
    </message>
    <message>
        <source>--json goes with --dry-run</source>
        <translation>--json gehört zu --dry-run</translation>
    </message>
    <message>
        <source>  %ofname%    The file&apos;s name without its directory and extension.
              archive.tar.gz gives archive.tar; .profile gives .profile.</source>
        <extracomment>One variable of --help-variables: its name after two spaces, what it gives from column 15 on (or after one space when the name is longer), lines of at most 80 characters.</extracomment>
        <translation>  %ofname%    Der Name der Datei ohne Verzeichnis und Erweiterung.
              archive.tar.gz ergibt archive.tar; .profile ergibt .profile.</translation>
    </message>
    <message>
        <source>  %oext%      The extension with its dot: .gz for archive.tar.gz; empty for
              README and .profile.</source>
        <translation>  %oext%      Die Erweiterung mit ihrem Punkt: .gz für archive.tar.gz; leer für
              README und .profile.</translation>
    </message>
    <message>
        <source>  %width%     A picture&apos;s width in pixels, from its header: 640.</source>
        <translation>  %width%     Die Breite eines Bildes in Pixeln, aus seinem Kopf: 640.</translation>
    </message>
    <message>
        <source>  %height%    A picture&apos;s height in pixels: 480. Pictures are bmp, gif, ico,
              cur, icns, jpeg (jpg, jpe, jfif), pbm, pgm, ppm, png, tga, tif,
              tiff, wbmp, webp, xbm and xpm, chosen by the extension (a name
              without one by its contents). For any other file, and for a
              picture that cannot be read, both are empty: the mask
              %width%x%height% gives &quot;x&quot;.</source>
        <translation>  %height%    Die Höhe eines Bildes in Pixeln: 480. Bilder sind bmp, gif, ico,
              cur, icns, jpeg (jpg, jpe, jfif), pbm, pgm, ppm, png, tga, tif,
              tiff, wbmp, webp, xbm und xpm, erkannt an der Erweiterung (ein
              Name ohne eine an seinem Inhalt). Für jede andere Datei und für
              ein Bild, das sich nicht lesen lässt, sind beide leer: Die Maske
              %width%x%height% ergibt &quot;x&quot;.</translation>
    </message>
    <message>
        <source>  %Size%      The size in bytes: 1999999.</source>
        <translation>  %Size%      Die Größe in Byte: 1999999.</translation>
    </message>
    <message>
        <source>  %SizeKB%    The size in thousands of bytes (1000, not 1024), cut off: 1999;
              999 bytes give 0.</source>
        <translation>  %SizeKB%    Die Größe in Tausend Byte (1000, nicht 1024), abgeschnitten:
              1999; 999 Byte ergeben 0.</translation>
    </message>
    <message>
        <source>  %SizeMB%    The size in millions of bytes, cut off: 1 for 1999999 bytes,
              5000 for 5000000000.</source>
        <translation>  %SizeMB%    Die Größe in Millionen Byte, abgeschnitten: 1 für 1999999 Byte,
              5000 für 5000000000.</translation>
    </message>
    <message>
        <source>  %CRC32%     &quot;#&quot; and the CRC-32 (the one of zip and zlib) in decimal, without
              leading zeros: #3421780262 for a file holding 123456789; #0 for an
              empty file.</source>
        <translation>  %CRC32%     &quot;#&quot; und die CRC-32 (die von zip und zlib) dezimal, ohne führende
              Nullen: #3421780262 für eine Datei mit dem Inhalt 123456789; #0
              für eine leere Datei.</translation>
    </message>
    <message>
        <source>  %Stamp%     The date and time the name is made, in the short date and long
              time format of the user&apos;s locale, with every &quot;/&quot; and &quot;:&quot; made a
              &quot;-&quot;: 14-12-2024 16-32-05 (day/month/year, 24 hours). At exactly
              midnight only the date. Taken for each file, so the files of one
              run may get different stamps.</source>
        <translation>  %Stamp%     Datum und Uhrzeit, zu der der Name gebildet wird, im kurzen
              Datums- und langen Zeitformat des Gebietsschemas des Benutzers,
              wobei jedes &quot;/&quot; und &quot;:&quot; zu &quot;-&quot; wird: 14-12-2024 16-32-05
              (Tag/Monat/Jahr, 24 Stunden). Um genau Mitternacht nur das Datum.
              Für jede Datei neu ermittelt, daher können die Dateien eines
              Laufs verschiedene Stempel erhalten.</translation>
    </message>
    <message>
        <source>  %MD5%       The MD5 of the contents, 32 lowercase hexadecimal digits:
              d41d8cd98f00b204e9800998ecf8427e for an empty file.</source>
        <translation>  %MD5%       Die MD5 des Inhalts, 32 kleingeschriebene Hexadezimalziffern:
              d41d8cd98f00b204e9800998ecf8427e für eine leere Datei.</translation>
    </message>
    <message>
        <source>  %SHA1%      The SHA-1 of the contents, 40 lowercase hexadecimal digits:
              da39a3ee5e6b4b0d3255bfef95601890afd80709 for an empty file.</source>
        <translation>  %SHA1%      Die SHA-1 des Inhalts, 40 kleingeschriebene Hexadezimalziffern:
              da39a3ee5e6b4b0d3255bfef95601890afd80709 für eine leere Datei.</translation>
    </message>
    <message>
        <source>  %Taken%     The date and time the picture was taken, from its Exif
              DateTimeOriginal, else DateTimeDigitized, else DateTime:
              2026-07-14 18-03-22, the same in every locale. Empty for a file
              without such a date, with a broken Exif block or that is no
              picture (JPEG, TIFF, PNG, WebP, HEIF and camera raw files carry
              Exif). The mask %Taken%_%ofname%.jpg gives IMG_0042.JPG the
              name 2026-07-14 18-03-22_IMG_0042.jpg.</source>
        <translation>  %Taken%     Datum und Uhrzeit der Aufnahme des Bildes, aus seinem Exif-Feld
              DateTimeOriginal, sonst DateTimeDigitized, sonst DateTime:
              2026-07-14 18-03-22, in jedem Gebietsschema gleich. Leer für eine
              Datei ohne ein solches Datum, mit beschädigtem Exif-Block oder
              die kein Bild ist (JPEG, TIFF, PNG, WebP, HEIF und
              Kamera-Rohdateien tragen Exif). Die Maske %Taken%_%ofname%.jpg
              gibt IMG_0042.JPG den Namen 2026-07-14 18-03-22_IMG_0042.jpg.</translation>
    </message>
    <message>
        <source>  %TakenDate% The date alone: 2026-07-14.</source>
        <translation>  %TakenDate% Das Datum allein: 2026-07-14.</translation>
    </message>
    <message>
        <source>  %Modified%  The file&apos;s modification time in local time: 2026-07-14 18-03-22.</source>
        <translation>  %Modified%  Die Änderungszeit der Datei in Ortszeit: 2026-07-14 18-03-22.</translation>
    </message>
    <message>
        <source>  %ModifiedDate% The date alone: 2026-07-14.</source>
        <translation>  %ModifiedDate% Das Datum allein: 2026-07-14.</translation>
    </message>
    <message>
        <source>  %LeadZero%  The counter, padded with zeros to two digits: 01, 09, 10, 100.</source>
        <translation>  %LeadZero%  Der Zähler, mit Nullen auf zwei Stellen aufgefüllt: 01, 09, 10,
              100.</translation>
    </message>
    <message>
        <source>  %Lead100%   The counter, padded with zeros to three digits: 001, 010, 100,
              1234.</source>
        <translation>  %Lead100%   Der Zähler, mit Nullen auf drei Stellen aufgefüllt: 001, 010,
              100, 1234.</translation>
    </message>
    <message>
        <source>  %Counter%   The counter, padded with zeros to the counter width
              (--counter-width, 0 to 12; none by default): 000001 with a width
              of 6.</source>
        <translation>  %Counter%   Der Zähler, mit Nullen auf die Zählerbreite aufgefüllt
              (--counter-width, 0 bis 12; ohne Vorgabe keine): 000001 bei einer
              Breite von 6.</translation>
    </message>
    <message>
        <source>  %Artist%    From an audio file&apos;s tags (MP3 with ID3v2 or ID3v1, FLAC, Ogg
              Vorbis, Opus, MP4/M4A, WAV, AIFF): the artist, The Beatles.
              ID3v2 comes before ID3v1, and of several values the first.</source>
        <translation>  %Artist%    Aus den Tags einer Audiodatei (MP3 mit ID3v2 oder ID3v1, FLAC,
              Ogg Vorbis, Opus, MP4/M4A, WAV, AIFF): der Interpret, The
              Beatles. ID3v2 geht ID3v1 vor, und von mehreren Werten gilt der
              erste.</translation>
    </message>
    <message>
        <source>  %AlbumArtist% The album&apos;s artist: Various Artists.</source>
        <translation>  %AlbumArtist% Der Interpret des Albums: Various Artists.</translation>
    </message>
    <message>
        <source>  %Album%     The album: Abbey Road.</source>
        <translation>  %Album%     Das Album: Abbey Road.</translation>
    </message>
    <message>
        <source>  %Title%     The title: Come Together.</source>
        <translation>  %Title%     Der Titel: Come Together.</translation>
    </message>
    <message>
        <source>  %Genre%     The genre: Rock.</source>
        <translation>  %Genre%     Das Genre: Rock.</translation>
    </message>
    <message>
        <source>  %Year%      The year, four digits: 1969.</source>
        <translation>  %Year%      Das Jahr, vierstellig: 1969.</translation>
    </message>
    <message>
        <source>  %Track%     The track number alone, at least two digits: 07 for 7/17.</source>
        <translation>  %Track%     Die Titelnummer allein, mindestens zweistellig: 07 für 7/17.</translation>
    </message>
    <message>
        <source>  %Disc%      The disc number alone: 1 for 1/2.</source>
        <translation>  %Disc%      Die CD-Nummer allein: 1 für 1/2.</translation>
    </message>
    <message>
        <source>  %Camera%    The camera&apos;s Exif make and model, the make left out when the
              model begins with it: Canon EOS R5, SONY ILCE-7M3.</source>
        <translation>  %Camera%    Hersteller und Modell der Kamera aus Exif, der Hersteller
              weggelassen, wenn das Modell mit ihm beginnt: Canon EOS R5, SONY
              ILCE-7M3.</translation>
    </message>
    <message>
        <source>  %Lens%      The lens model from Exif: RF24-105mm F4 L IS USM.</source>
        <translation>  %Lens%      Das Objektivmodell aus Exif: RF24-105mm F4 L IS USM.</translation>
    </message>
    <message>
        <source>  %DateTime%  The date taken as %Taken% gives it, else the modification time as
              %Modified% gives it, so every file gets one: 2026-07-14 18-03-22.</source>
        <translation>  %DateTime%  Das Aufnahmedatum, wie %Taken% es liefert, sonst die
              Änderungszeit, wie %Modified% sie liefert, sodass jede Datei
              eines erhält: 2026-07-14 18-03-22.</translation>
    </message>
    <message>
        <source>  %Date%      The date alone: 2026-07-14.</source>
        <translation>  %Date%      Das Datum allein: 2026-07-14.</translation>
    </message>
    <message>
        <source>Mask variables</source>
        <translation>Maskenvariablen</translation>
    </message>
    <message>
        <source>A name mask is text with variables; each variable is replaced by a value of the
file, and the result is the whole new name: nothing is added, so a mask without
%oext% gives names without an extension. Case is ignored (%size% = %Size%).</source>
        <translation>Eine Namensmaske ist Text mit Variablen; jede Variable wird durch einen Wert
der Datei ersetzt, und das Ergebnis ist der ganze neue Name: Nichts wird
angefügt, eine Maske ohne %oext% ergibt also Namen ohne Erweiterung.
Groß-/Kleinschreibung zählt nicht (%size% = %Size%).</translation>
    </message>
    <message>
        <source>The counter of a file is the start count (--start, 1 by default; below 1 counts
as 1) plus the file&apos;s position in the list of the run, times the step (--step,
1 by default), in the order that --sort gives (the list&apos;s own by default), or
in its own directory with --counter-per-directory: the first file gets the
start count itself.</source>
        <translation>Der Zähler einer Datei ist der Startwert (--start, Vorgabe 1; unter 1 zählt als
1) plus die Position der Datei in der Liste des Laufs, mal die Schrittweite
(--step, Vorgabe 1), in der Reihenfolge, die --sort angibt (ohne Vorgabe die
der Liste), oder in ihrem eigenen Verzeichnis mit --counter-per-directory: Die
erste Datei erhält den Startwert selbst.</translation>
    </message>
    <message>
        <source>After the mask, the rules of the job (--find, --replace, --case, --ext-case; see
--help) edit the file name that the mask made:</source>
        <translation>Nach der Maske bearbeiten die Regeln der Aufgabe (--find, --replace, --case,
--ext-case; siehe --help) den Dateinamen, den die Maske gebildet hat:</translation>
    </message>
    <message>
        <source>The variables are replaced in the order above, each in the text that the ones
before it made, so a variable name that a file name contains is replaced too.
A file that no longer exists when its name is made keeps every variable after
%oext% as it is written.</source>
        <translation>Die Variablen werden in der obigen Reihenfolge ersetzt, jede in dem Text, den
die vorigen gebildet haben; ein Variablenname, den ein Dateiname enthält, wird
also ebenfalls ersetzt. Eine Datei, die nicht mehr vorhanden ist, wenn ihr Name
gebildet wird, behält jede Variable nach %oext% so, wie sie geschrieben ist.</translation>
    </message>
    <message>
        <source>The values from %Artist% to %Date% come from the file itself: a file without
them gives empty text, every &quot;/&quot; and control character in them becomes &quot;-&quot;,
spaces at their ends go, and they are cut to 120 bytes. They are replaced last,
and a &quot;%&quot; in them stays: a title &quot;100%ofname%&quot; gives 100%ofname%.</source>
        <translation>Die Werte von %Artist% bis %Date% stammen aus der Datei selbst: Eine Datei ohne
sie ergibt leeren Text, jedes &quot;/&quot; und jedes Steuerzeichen darin wird zu &quot;-&quot;,
Leerzeichen an ihren Enden entfallen, und sie werden auf 120 Byte gekürzt. Sie
werden zuletzt ersetzt, und ein &quot;%&quot; darin bleibt stehen: Ein Titel
&quot;100%ofname%&quot; ergibt 100%ofname%.</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>%1 copied, %2 failed, %3 skipped</source>
        <translation>%1 kopiert, %2 fehlgeschlagen, %3 übersprungen</translation>
    </message>
    <message>
        <source>%1 renamed, %2 failed, %3 skipped</source>
        <translation>%1 umbenannt, %2 fehlgeschlagen, %3 übersprungen</translation>
    </message>
    <message>
        <source>the job&apos;s file list is empty: nothing to rename or copy</source>
        <translation>die Dateiliste der Aufgabe ist leer: nichts umzubenennen oder zu kopieren</translation>
    </message>
    <message>
        <source>cannot write the log: %1; stopped after %2</source>
        <translation>das Protokoll kann nicht geschrieben werden: %1; angehalten nach %2</translation>
    </message>
    <message>
        <source>cannot write the plan: %1</source>
        <translation>der Plan kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>copy</source>
        <comment>the mode of a run</comment>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>rename</source>
        <comment>the mode of a run</comment>
        <translation>umbenennen</translation>
    </message>
    <message>
        <source>%1 copied, %2 failed</source>
        <translation>%1 kopiert, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 renamed, %2 failed</source>
        <translation>%1 umbenannt, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source> (cut short)</source>
        <translation> (abgebrochen)</translation>
    </message>
    <message>
        <source>, recovered</source>
        <translation>, wiederhergestellt</translation>
    </message>
    <message>
        <source>, undone</source>
        <translation>, rückgängig gemacht</translation>
    </message>
    <message>
        <source>no run to undo: %1 holds no journal</source>
        <translation>kein Lauf zum Rückgängigmachen: %1 enthält kein Journal</translation>
    </message>
    <message>
        <source>%1: this run was undone already; nothing to do</source>
        <translation>%1: dieser Lauf wurde schon rückgängig gemacht; nichts zu tun</translation>
    </message>
    <message>
        <source>%1 undone, %2 failed</source>
        <translation>%1 rückgängig gemacht, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>remove %1</source>
        <translation>entfernen %1</translation>
    </message>
    <message>
        <source>%1 -&gt; %2 (a second name)</source>
        <translation>%1 -&gt; %2 (ein zweiter Name)</translation>
    </message>
    <message>
        <source>%1 (see --help)</source>
        <translation>%1 (siehe --help)</translation>
    </message>
    <message>
        <source>no such task file: %1</source>
        <translation>keine solche Aufgabendatei: %1</translation>
    </message>
    <message>
        <source>%1: not a task file (it has no [Job] or [Files] section)</source>
        <translation>%1: keine Aufgabendatei (sie hat keinen Abschnitt [Job] oder [Files])</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About Tessellon</source>
        <translation>Über Tessellon</translation>
    </message>
    <message>
        <source>A batch renamer of the Orvane family</source>
        <translation>Ein Stapel-Umbenenner von Orvane</translation>
    </message>
    <message>
        <source>Visit the Orvane web site</source>
        <translation>Die Orvane-Website besuchen</translation>
    </message>
    <message>
        <source>Tessellon renames batches of files and pictures by a name mask, or copies them under their new names into another directory.

A job lists single files and directories searched with filters such as *.jpg, with or without their subdirectories. The mask mixes text with variables: %ofname% and %oext% for the original name and extension, %width% and %height% for a picture&apos;s size, %LeadZero% and %Lead100% for the counter, %Size%, %SizeKB% and %SizeMB%, the digests %CRC32%, %MD5% and %SHA1%, and %Stamp% for the time of the run.

Every step of a run is written to the log, and a run can be stopped between two files. Jobs are saved as .tsl task files and can be run again from this window or with tessellon-run.

Tessellon is free software, licensed under the GNU General Public License version 3 or (at your option) any later version (GPL-3.0-or-later). It comes with ABSOLUTELY NO WARRANTY.</source>
        <translation>Tessellon benennt ganze Stapel von Dateien und Bildern nach einer Namensmaske um oder kopiert sie unter ihren neuen Namen in ein anderes Verzeichnis.

Eine Aufgabe listet einzelne Dateien und Verzeichnisse auf, die mit Filtern wie *.jpg durchsucht werden, mit oder ohne ihre Unterverzeichnisse. Die Maske mischt Text mit Variablen: %ofname% und %oext% für den ursprünglichen Namen und die Erweiterung, %width% und %height% für die Größe eines Bildes, %LeadZero% und %Lead100% für den Zähler, %Size%, %SizeKB% und %SizeMB%, die Prüfsummen %CRC32%, %MD5% und %SHA1% sowie %Stamp% für die Zeit des Laufs.

Jeder Schritt eines Laufs wird ins Protokoll geschrieben, und ein Lauf lässt sich zwischen zwei Dateien anhalten. Aufgaben werden als .tsl-Aufgabendateien gespeichert und lassen sich aus diesem Fenster oder mit tessellon-run erneut ausführen.

Tessellon ist freie Software, lizenziert unter der GNU General Public License Version 3 oder (nach Ihrer Wahl) jeder späteren Version (GPL-3.0-or-later). Sie kommt OHNE JEGLICHE GEWÄHRLEISTUNG.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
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
    <name>TfrmDLGAbout</name>
    <message>
        <source>About Orvane</source>
        <translation>Über Orvane</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Application Details</source>
        <translation>Anwendungsdetails</translation>
    </message>
    <message>
        <source>With Thanks</source>
        <translation>Mit Dank</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>   About Orvane</source>
        <translation>   Über Orvane</translation>
    </message>
    <message>
        <source>Orvane is a small family of desktop tools that each do one everyday job, in plain view: they show what they are about to do, write down what they did, and touch no file they were not asked to.

Tessellon is the family&apos;s batch renamer. It renames whole sets of files and pictures, or copies them under new names, by a mask of text and variables: the original name and extension, a picture&apos;s width and height, a counter, the size, the CRC-32, MD5 and SHA-1 of the contents and a time stamp. Jobs are kept in task files and run again from the window or, without one, with tessellon-run.

Tessellon needs no network connection. Besides the task files you save yourself, it keeps the size and place of its window, the folders of its dialogs and the task files you used last in ~/.config/tessellon/; a journal of every run in ~/.local/state/tessellon/runs/, so that Undo can take the run back; and every file that a run replaces in your trash, from where you can restore it.

Tessellon is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version. It is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License (GPL-3.0-or-later) for more details.</source>
        <translation>Orvane ist eine kleine Familie von Desktop-Werkzeugen, von denen jedes eine alltägliche Aufgabe erledigt, und zwar offen sichtbar: Sie zeigen, was sie tun werden, schreiben auf, was sie getan haben, und rühren keine Datei an, um die sie nicht gebeten wurden.

Tessellon ist der Stapel-Umbenenner der Familie. Es benennt ganze Gruppen von Dateien und Bildern um oder kopiert sie unter neuen Namen, nach einer Maske aus Text und Variablen: dem ursprünglichen Namen und der Erweiterung, Breite und Höhe eines Bildes, einem Zähler, der Größe, der CRC-32, MD5 und SHA-1 des Inhalts und einem Zeitstempel. Aufgaben werden in Aufgabendateien aufbewahrt und aus dem Fenster oder, ohne eines, mit tessellon-run erneut ausgeführt.

Tessellon braucht keine Netzwerkverbindung. Neben den Aufgabendateien, die Sie selbst speichern, bewahrt es Größe und Lage seines Fensters, die Ordner seiner Dialoge und die zuletzt verwendeten Aufgabendateien in ~/.config/tessellon/ auf; ein Journal jedes Laufs in ~/.local/state/tessellon/runs/, damit Rückgängig den Lauf zurücknehmen kann; und jede Datei, die ein Lauf ersetzt, in Ihrem Papierkorb, aus dem Sie sie wiederherstellen können.

Tessellon ist freie Software: Sie können es unter den Bedingungen der GNU General Public License, wie von der Free Software Foundation veröffentlicht, weitergeben und/oder verändern, entweder gemäß Version 3 der Lizenz oder (nach Ihrer Wahl) jeder späteren Version. Es wird in der Hoffnung verbreitet, dass es nützlich ist, aber OHNE JEDE GEWÄHRLEISTUNG; sogar ohne die implizite Gewährleistung der MARKTREIFE oder der EIGNUNG FÜR EINEN BESTIMMTEN ZWECK. Einzelheiten finden Sie in der GNU General Public License (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>Copyright © the Orvane developers · GPL-3.0-or-later</source>
        <translation>Copyright © die Orvane-Entwickler · GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>   This Application Details</source>
        <translation>   Details dieser Anwendung</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Produktversion</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Current Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Computer Name</source>
        <translation>Computername</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Eigenschaft</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>   With Thanks To...</source>
        <translation>   Mit Dank an...</translation>
    </message>
    <message>
        <source>The Qt toolkit draws every window of Tessellon, reads the pictures&apos; sizes and runs its tests.</source>
        <translation>Das Qt-Toolkit zeichnet jedes Fenster von Tessellon, liest die Größen der Bilder und führt seine Tests aus.</translation>
    </message>
    <message>
        <source>OpenSSL&apos;s libcrypto computes the MD5 and SHA-1 digests of the files.</source>
        <translation>Die libcrypto von OpenSSL berechnet die MD5- und SHA-1-Prüfsummen der Dateien.</translation>
    </message>
    <message>
        <source>libdeflate computes the CRC-32 of each file, many times faster than a plain loop.</source>
        <translation>libdeflate berechnet die CRC-32 jeder Datei, um ein Vielfaches schneller als eine einfache Schleife.</translation>
    </message>
    <message>
        <source>CMake builds Tessellon and runs its tests.</source>
        <translation>CMake baut Tessellon und führt seine Tests aus.</translation>
    </message>
    <message>
        <source>   Links</source>
        <translation>   Links</translation>
    </message>
    <message>
        <source>Visit the Orvane web site</source>
        <translation>Die Orvane-Website besuchen</translation>
    </message>
    <message>
        <source>About Orvane %1</source>
        <translation>Über Orvane %1</translation>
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
    <name>VersionBlock</name>
    <message>
        <source>Batch renamer for files and pictures</source>
        <translation>Stapel-Umbenenner für Dateien und Bilder</translation>
    </message>
    <message>
        <source>A member of the Orvane family of desktop tools</source>
        <translation>Ein Mitglied der Orvane-Familie von Desktop-Werkzeugen</translation>
    </message>
    <message>
        <source>Copyright (C) the Tessellon developers; GPL-3.0-or-later</source>
        <translation>Copyright (C) die Entwickler von Tessellon; GPL-3.0-or-later</translation>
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
