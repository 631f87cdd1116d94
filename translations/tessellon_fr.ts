<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Content</name>
    <message>
        <source>The digest %1 is not available</source>
        <translation>La somme de contrôle %1 n&apos;est pas disponible</translation>
    </message>
    <message>
        <source>The digest cannot be started</source>
        <translation>La somme de contrôle ne peut pas être commencée</translation>
    </message>
</context>
<context>
    <name>DirectoryEdit</name>
    <message>
        <source>Browse for a directory</source>
        <translation>Choisir un dossier</translation>
    </message>
</context>
<context>
    <name>EntryListModel</name>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Filename / Pathname</source>
        <translation>Nom de fichier / chemin</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
</context>
<context>
    <name>ErrorMessages</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>no trash can be had on its file system</source>
        <translation>aucune corbeille n&apos;est disponible sur son système de fichiers</translation>
    </message>
</context>
<context>
    <name>Job</name>
    <message>
        <source>Copied: %1 to: %2</source>
        <translation>Copié : %1 vers : %2</translation>
    </message>
    <message>
        <source>Failed to Copy: %1</source>
        <translation>Échec de la copie : %1</translation>
    </message>
    <message>
        <source>changed since its new name was made</source>
        <translation>modifié depuis que son nouveau nom a été formé</translation>
    </message>
    <message>
        <source>left under the hidden name %1 after %2</source>
        <translation>laissé sous le nom caché %1 après %2</translation>
    </message>
    <message>
        <source>no trash can be had: %1</source>
        <translation>aucune corbeille disponible : %1</translation>
    </message>
    <message>
        <source>its file system cannot exchange two names</source>
        <translation>son système de fichiers ne sait pas échanger deux noms</translation>
    </message>
    <message>
        <source>replaced without keeping the old file, as %1</source>
        <translation>remplacé sans garder l&apos;ancien fichier, car %1</translation>
    </message>
    <message>
        <source>cannot move the old file to the trash: %1</source>
        <translation>impossible de mettre l&apos;ancien fichier à la corbeille : %1</translation>
    </message>
    <message>
        <source>the file it replaced is kept as %1</source>
        <translation>le fichier remplacé est gardé sous %1</translation>
    </message>
    <message>
        <source>not renamed, as %1 could not be moved in its turn</source>
        <translation>non renommé, car %1 n&apos;a pas pu être déplacé à son tour</translation>
    </message>
    <message>
        <source>the new name is empty</source>
        <translation>le nouveau nom est vide</translation>
    </message>
    <message>
        <source>the new name &quot;%1&quot; is not a file name</source>
        <translation>le nouveau nom « %1 » n&apos;est pas un nom de fichier</translation>
    </message>
    <message>
        <source>the new name is longer than 255 bytes</source>
        <translation>le nouveau nom dépasse 255 octets</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>est un dossier</translation>
    </message>
    <message>
        <source>exists and overwriting is off</source>
        <translation>existe et l&apos;écrasement est désactivé</translation>
    </message>
    <message>
        <source>is the same file as %1</source>
        <translation>est le même fichier que %1</translation>
    </message>
    <message>
        <source>the new name would hide the file</source>
        <translation>le nouveau nom cacherait le fichier</translation>
    </message>
    <message>
        <source>another file of this run is named %1</source>
        <translation>un autre fichier de cette exécution s&apos;appelle %1</translation>
    </message>
    <message>
        <source>Building file list...</source>
        <translation>Création de la liste des fichiers...</translation>
    </message>
    <message>
        <source>Built file list!</source>
        <translation>Liste des fichiers créée !</translation>
    </message>
    <message>
        <source>Cannot search directory %1: %2</source>
        <translation>Impossible de parcourir le dossier %1 : %2</translation>
    </message>
    <message>
        <source>it was moved or replaced during the search</source>
        <translation>il a été déplacé ou remplacé pendant la recherche</translation>
    </message>
    <message>
        <source>Started Task</source>
        <translation>Tâche démarrée</translation>
    </message>
    <message>
        <source>Task complete!</source>
        <translation>Tâche terminée !</translation>
    </message>
    <message>
        <source>Renaming: %1 to: %2</source>
        <translation>Renommage : %1 en : %2</translation>
    </message>
    <message>
        <source>Failed to Rename: %1</source>
        <translation>Échec du renommage : %1</translation>
    </message>
    <message>
        <source>is a file of this run</source>
        <translation>est un fichier de cette exécution</translation>
    </message>
    <message>
        <source>the replacement refers to group %1, which the expression does not have</source>
        <translation>le remplacement renvoie au groupe %1, que l&apos;expression n&apos;a pas</translation>
    </message>
    <message>
        <source>%1 at offset %2</source>
        <translation>%1 à la position %2</translation>
    </message>
    <message>
        <source>Replace rule %1, &quot;%2&quot;: %3</source>
        <translation>Règle de remplacement %1, « %2 » : %3</translation>
    </message>
    <message>
        <source>replace rule %1 gave up on this name (the pattern takes too long)</source>
        <translation>la règle de remplacement %1 a renoncé pour ce nom (le motif prend trop de temps)</translation>
    </message>
    <message>
        <source>the new name &quot;%1&quot; holds a &quot;/&quot;</source>
        <translation>le nouveau nom « %1 » contient un « / »</translation>
    </message>
    <message>
        <source>the new name holds a NUL character</source>
        <translation>le nouveau nom contient un caractère NUL</translation>
    </message>
    <message>
        <source>the start count %1 would take the counter of the last of %2 files past %3</source>
        <translation>la valeur de départ %1 porterait le compteur du dernier des %2 fichiers au-delà de %3</translation>
    </message>
    <message>
        <source>Recovered: %1 to: %2</source>
        <translation>Rétabli : %1 vers : %2</translation>
    </message>
    <message>
        <source>Recovered: removed %1</source>
        <translation>Rétabli : %1 supprimé</translation>
    </message>
    <message>
        <source>the file it replaces cannot be kept: %1</source>
        <translation>le fichier qu&apos;il remplace ne peut pas être gardé : %1</translation>
    </message>
    <message>
        <source>the runs directory must be a directory of yours that no one else can write to (owner %1, mode %2); its journals are not trusted</source>
        <translation>le dossier des exécutions doit être un dossier à vous où personne d&apos;autre ne peut écrire (propriétaire %1, mode %2) ; ses journaux d&apos;exécution ne sont pas fiables</translation>
    </message>
    <message>
        <source>the run&apos;s journal cannot be written (%1); undo will judge from the files alone</source>
        <translation>le journal d&apos;exécution ne peut pas être écrit (%1) ; l&apos;annulation se fiera aux seuls fichiers</translation>
    </message>
    <message>
        <source>belongs to another user; its journal is not trusted</source>
        <translation>appartient à un autre utilisateur ; son journal d&apos;exécution n&apos;est pas fiable</translation>
    </message>
    <message>
        <source>a damaged journal (line %1)</source>
        <translation>un journal d&apos;exécution endommagé (ligne %1)</translation>
    </message>
    <message>
        <source>too large for a journal</source>
        <translation>trop grand pour un journal d&apos;exécution</translation>
    </message>
    <message>
        <source>not a journal of a Tessellon run</source>
        <translation>pas un journal d&apos;exécution de Tessellon</translation>
    </message>
    <message>
        <source>Stopped by user!</source>
        <translation>Arrêté par l&apos;utilisateur !</translation>
    </message>
    <message>
        <source>the file it replaced was not kept: %1</source>
        <translation>le fichier remplacé n&apos;a pas été gardé : %1</translation>
    </message>
    <message>
        <source>the run&apos;s journal has no record of where it went</source>
        <translation>le journal d&apos;exécution n&apos;indique pas où il est allé</translation>
    </message>
    <message>
        <source>the journal names %1, which is in no trash of yours</source>
        <translation>le journal d&apos;exécution nomme %1, qui n&apos;est dans aucune de vos corbeilles</translation>
    </message>
    <message>
        <source>the file it replaced is no longer in the trash at %1</source>
        <translation>le fichier remplacé n&apos;est plus dans la corbeille sous %1</translation>
    </message>
    <message>
        <source>the file that the run renamed is no longer there</source>
        <translation>le fichier que l&apos;exécution a renommé n&apos;est plus là</translation>
    </message>
    <message>
        <source>is no longer the file that the run renamed</source>
        <translation>n&apos;est plus le fichier que l&apos;exécution a renommé</translation>
    </message>
    <message>
        <source>changed since the run copied it; kept</source>
        <translation>modifié depuis que l&apos;exécution l&apos;a copié ; gardé</translation>
    </message>
    <message>
        <source>is no longer the copy that the run made; kept</source>
        <translation>n&apos;est plus la copie faite par l&apos;exécution ; gardé</translation>
    </message>
    <message>
        <source>is no longer the file that the run replaced</source>
        <translation>n&apos;est plus le fichier que l&apos;exécution a remplacé</translation>
    </message>
    <message>
        <source>Removing: %1</source>
        <translation>Suppression : %1</translation>
    </message>
    <message>
        <source>Failed to Remove: %1</source>
        <translation>Échec de la suppression : %1</translation>
    </message>
    <message>
        <source>Restoring: %1 to: %2</source>
        <translation>Restauration : %1 vers : %2</translation>
    </message>
    <message>
        <source>Failed to Restore: %1</source>
        <translation>Échec de la restauration : %1</translation>
    </message>
    <message>
        <source>Failed to Undo: %1</source>
        <translation>Échec de l&apos;annulation : %1</translation>
    </message>
    <message>
        <source>Started Undo</source>
        <translation>Annulation démarrée</translation>
    </message>
    <message>
        <source>Undo complete!</source>
        <translation>Annulation terminée !</translation>
    </message>
    <message>
        <source>%1: cannot mark the run undone; a later undo finds nothing left to do</source>
        <translation>%1 : impossible de marquer l&apos;exécution comme annulée ; une annulation ultérieure ne trouvera plus rien à faire</translation>
    </message>
    <message>
        <source>the suffix &quot;%1&quot; has no %n for the number</source>
        <translation>le suffixe « %1 » n&apos;a pas de %n pour le numéro</translation>
    </message>
    <message>
        <source>the suffix &quot;%1&quot; holds a &quot;/&quot; or a NUL</source>
        <translation>le suffixe « %1 » contient un « / » ou un NUL</translation>
    </message>
</context>
<context>
    <name>JobDocument</name>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Are you sure, this will clear the files list?</source>
        <translation>Êtes-vous sûr ? La liste des fichiers sera vidée.</translation>
    </message>
    <message>
        <source>File has changed, save first?</source>
        <translation>La tâche a été modifiée. L&apos;enregistrer d&apos;abord ?</translation>
    </message>
    <message>
        <source>The task file %1 is gone. Remove it from the recent task files?</source>
        <translation>Le fichier de tâche %1 n&apos;existe plus. Le retirer des fichiers de tâche récents ?</translation>
    </message>
    <message>
        <source>1 file cannot be copied as planned. Run the others?</source>
        <translation>1 fichier ne peut pas être copié comme prévu. Traiter les autres ?</translation>
    </message>
    <message>
        <source>1 file cannot be renamed as planned. Run the others?</source>
        <translation>1 fichier ne peut pas être renommé comme prévu. Traiter les autres ?</translation>
    </message>
    <message>
        <source>%1 files cannot be copied as planned. Run the others?</source>
        <translation>%1 fichiers ne peuvent pas être copiés comme prévu. Traiter les autres ?</translation>
    </message>
    <message>
        <source>%1 files cannot be renamed as planned. Run the others?</source>
        <translation>%1 fichiers ne peuvent pas être renommés comme prévu. Traiter les autres ?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 copy in %2?</source>
        <translation>Annuler la dernière exécution : %1 copie dans %2 ?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 copies in %2?</source>
        <translation>Annuler la dernière exécution : %1 copies dans %2 ?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 rename in %2?</source>
        <translation>Annuler la dernière exécution : %1 renommage dans %2 ?</translation>
    </message>
    <message>
        <source>Undo the last run: %1 renames in %2?</source>
        <translation>Annuler la dernière exécution : %1 renommages dans %2 ?</translation>
    </message>
</context>
<context>
    <name>PreviewModel</name>
    <message>
        <source>The mask is empty: type a mask to see the new names.</source>
        <translation>Le masque est vide : saisissez un masque pour voir les nouveaux noms.</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>prêt</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>inchangé</translation>
    </message>
    <message>
        <source>replaces an existing file</source>
        <translation>remplace un fichier existant</translation>
    </message>
    <message>
        <source>conflict: %1</source>
        <translation>conflit : %1</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Compteur</translation>
    </message>
    <message>
        <source>Filename / Pathname</source>
        <translation>Nom de fichier / chemin</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Nouveau nom</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>replaces an existing file that cannot be kept</source>
        <translation>remplace un fichier existant qui ne peut pas être conservé</translation>
    </message>
</context>
<context>
    <name>ReplaceRulesModel</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Replace With</source>
        <translation>Remplacer par</translation>
    </message>
    <message>
        <source>Regular Expression</source>
        <translation>Expression régulière</translation>
    </message>
    <message>
        <source>Match Case</source>
        <translation>Respecter la casse</translation>
    </message>
    <message>
        <source>First Only</source>
        <translation>Première seulement</translation>
    </message>
</context>
<context>
    <name>RulesPanel</name>
    <message>
        <source>Rules After Mask : </source>
        <translation>Règles après le masque : </translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Règles</translation>
    </message>
    <message>
        <source>Rules after the mask: replace, case, numbering, names that are taken</source>
        <translation>Règles après le masque : remplacement, casse, numérotation, noms déjà pris</translation>
    </message>
    <message>
        <source>Replace rules, applied in order to the file name that the mask made</source>
        <translation>Règles de remplacement, appliquées dans l&apos;ordre au nom de fichier produit par le masque</translation>
    </message>
    <message>
        <source>&amp;Add Rule</source>
        <translation>&amp;Ajouter une règle</translation>
    </message>
    <message>
        <source>&amp;Remove Rule</source>
        <translation>&amp;Supprimer la règle</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>&amp;Monter</translation>
    </message>
    <message>
        <source>Move Do&amp;wn</source>
        <translation>&amp;Descendre</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Inchangée</translation>
    </message>
    <message>
        <source>lower case</source>
        <translation>minuscules</translation>
    </message>
    <message>
        <source>UPPER CASE</source>
        <translation>MAJUSCULES</translation>
    </message>
    <message>
        <source>Title Case</source>
        <translation>Majuscule À Chaque Mot</translation>
    </message>
    <message>
        <source>Sentence case</source>
        <translation>Majuscule en début de phrase</translation>
    </message>
    <message>
        <source>&amp;Case (Name, Extension) : </source>
        <translation>&amp;Casse (nom, extension) : </translation>
    </message>
    <message>
        <source>%Counter% width </source>
        <translation>largeur de %Counter% </translation>
    </message>
    <message>
        <source>step </source>
        <translation>pas </translation>
    </message>
    <message>
        <source>C&amp;ounter : </source>
        <translation>C&amp;ompteur : </translation>
    </message>
    <message>
        <source>List order</source>
        <translation>Ordre de la liste</translation>
    </message>
    <message>
        <source>Name (IMG_9 before IMG_10)</source>
        <translation>Nom (IMG_9 avant IMG_10)</translation>
    </message>
    <message>
        <source>Date taken</source>
        <translation>Date de prise de vue</translation>
    </message>
    <message>
        <source>Date modified</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Décroissant</translation>
    </message>
    <message>
        <source>Per directory</source>
        <translation>Par dossier</translation>
    </message>
    <message>
        <source>&amp;Number In : </source>
        <translation>&amp;Numéroter selon : </translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Échouer</translation>
    </message>
    <message>
        <source>Add a number</source>
        <translation>Ajouter un numéro</translation>
    </message>
    <message>
        <source>The suffix before the extension; %n stands for the number</source>
        <translation>Le suffixe avant l&apos;extension ; %n représente le numéro</translation>
    </message>
    <message>
        <source>Same &amp;Name : </source>
        <translation>Nom &amp;identique : </translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message>
        <source>, stopped after %1 of %2</source>
        <translation>, arrêté après %1 sur %2</translation>
    </message>
    <message>
        <source>Making new names: %1 of %2 files</source>
        <translation>Calcul des nouveaux noms : %1 fichiers sur %2</translation>
    </message>
    <message>
        <source>%1 of %2 files: %3</source>
        <translation>%1 fichiers sur %2 : %3</translation>
    </message>
    <message>
        <source>%1 copied</source>
        <translation>%1 copiés</translation>
    </message>
    <message>
        <source>%1 renamed</source>
        <translation>%1 renommés</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 en échec</translation>
    </message>
    <message>
        <source>%1 copy removed, %2 failed</source>
        <translation>%1 copie supprimée, %2 en échec</translation>
    </message>
    <message>
        <source>%1 copies removed, %2 failed</source>
        <translation>%1 copies supprimées, %2 en échec</translation>
    </message>
    <message>
        <source>%1 rename undone, %2 failed</source>
        <translation>%1 renommage annulé, %2 en échec</translation>
    </message>
    <message>
        <source>%1 renames undone, %2 failed</source>
        <translation>%1 renommages annulés, %2 en échec</translation>
    </message>
    <message>
        <source>Task file not found: %1</source>
        <translation>Fichier de tâche introuvable : %1</translation>
    </message>
    <message>
        <source>%1 file: </source>
        <translation>%1 fichier : </translation>
    </message>
    <message>
        <source>%1 files: </source>
        <translation>%1 fichiers : </translation>
    </message>
    <message>
        <source>%1 to copy</source>
        <translation>%1 à copier</translation>
    </message>
    <message>
        <source>%1 to rename</source>
        <translation>%1 à renommer</translation>
    </message>
    <message>
        <source>, %1 unchanged</source>
        <translation>, %1 inchangés</translation>
    </message>
    <message>
        <source>, %1 replaces an existing file</source>
        <translation>, %1 remplace un fichier existant</translation>
    </message>
    <message>
        <source>, %1 replace existing files</source>
        <translation>, %1 remplacent des fichiers existants</translation>
    </message>
    <message>
        <source>, %1 conflict</source>
        <translation>, %1 conflit</translation>
    </message>
    <message>
        <source>, %1 conflicts</source>
        <translation>, %1 conflits</translation>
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
        <translation>un saut de ligne</translation>
    </message>
    <message>
        <source>the end-of-file character (0x1A)</source>
        <translation>le caractère de fin de fichier (0x1A)</translation>
    </message>
    <message>
        <source>cannot be saved: %1 contains %2</source>
        <translation>impossible d&apos;enregistrer : %1 contient %2</translation>
    </message>
    <message>
        <source>the mask</source>
        <translation>le masque</translation>
    </message>
    <message>
        <source>the output directory</source>
        <translation>le dossier de sortie</translation>
    </message>
    <message>
        <source>the conflict suffix</source>
        <translation>le suffixe de conflit</translation>
    </message>
    <message>
        <source>the type of entry %1</source>
        <translation>le type de l&apos;entrée %1</translation>
    </message>
    <message>
        <source>the path of entry %1</source>
        <translation>le chemin de l&apos;entrée %1</translation>
    </message>
    <message>
        <source>the parameters of entry %1</source>
        <translation>les paramètres de l&apos;entrée %1</translation>
    </message>
    <message>
        <source>the options of entry %1</source>
        <translation>les options de l&apos;entrée %1</translation>
    </message>
    <message>
        <source>[%1] %2=%3 is not a value it can take; the default is used</source>
        <translation>[%1] %2=%3 n&apos;est pas une valeur admise ; la valeur par défaut s&apos;applique</translation>
    </message>
    <message>
        <source>[%1] %2: unknown option %3 is ignored</source>
        <translation>[%1] %2 : l&apos;option inconnue %3 est ignorée</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a valid colour value</source>
        <translation>« %1 » n&apos;est pas une valeur de couleur valide</translation>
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
        <translation>Utilisation : tessellon [TÂCHE.tsl [go]]
       tessellon --add CHEMIN...
       tessellon -h | --help | -v | --version

Ouvre la fenêtre de Tessellon, un renommeur de fichiers par lots : une tâche
faite de fichiers et de dossiers, un masque de nom fait de texte et de
variables comme %ofname%, %oext%, %width%, %height%, %LeadZero% et %CRC32%,
une valeur de départ du compteur, un dossier de sortie facultatif et un
interrupteur d&apos;écrasement. Une exécution renomme chaque fichier sur place ou le
copie sous son nouveau nom dans le dossier de sortie, avec un journal horodaté.

  TÂCHE.tsl     un fichier de tâche enregistré par Tessellon, ouvert au
                démarrage
  go            tout second argument lance la tâche aussitôt
  --add CHEMIN...
                une nouvelle tâche avec ces entrées : les fichiers comme
                entrées File, les dossiers comme entrées Directory où chaque
                fichier est cherché, sous-dossiers compris (le « Renommer avec
                Tessellon » du gestionnaire de fichiers)
  -h, --help    afficher cette aide et quitter
  -v, --version afficher la version et quitter

Les variables de masque et ce que donne chacune sont listées par
« tessellon-run --help-variables » et dans tessellon(1). Les tâches
s&apos;exécutent sans fenêtre avec tessellon-run(1).
</translation>
    </message>
</context>
<context>
    <name>TessellonRun</name>
    <message>
        <source>Renames or copies files by a name mask, as a Tessellon job does.</source>
        <extracomment>Every paragraph of the help: lines of at most 80 characters.</extracomment>
        <translation>Renomme ou copie des fichiers selon un masque de nom, comme le fait une tâche
Tessellon.</translation>
    </message>
    <message>
        <source>Each log line goes to standard output as it is written; on a terminal a
progress bar runs on standard error. Ctrl+C stops the run after the file in
hand (a second Ctrl+C ends the program at once).</source>
        <translation>Chaque ligne du journal est écrite sur la sortie standard dès qu&apos;elle est
produite ; sur un terminal, une barre de progression s&apos;affiche sur la sortie
d&apos;erreur. Ctrl+C arrête l&apos;exécution après le fichier en cours (un second Ctrl+C
termine aussitôt le programme).</translation>
    </message>
    <message>
        <source>With TASK.tsl, the job saved in that task file is loaded and run, exactly as
the window would run it. Options given beside a task file override its
settings (--mask, --start, --output, --no-overwrite and the rules after the
mask, --find taking the place of its replace rules), and --file and --dir add
entries after the task file&apos;s own.</source>
        <translation>Avec TASK.tsl, la tâche enregistrée dans ce fichier de tâche est chargée et
exécutée, exactement comme la fenêtre l&apos;exécuterait. Les options données à côté
d&apos;un fichier de tâche remplacent ses réglages (--mask, --start, --output,
--no-overwrite et les règles après le masque, --find prenant la place de ses
règles de remplacement), et --file et --dir ajoutent des entrées après celles
du fichier de tâche.</translation>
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
        <translation>Les règles après le masque modifient chaque nouveau nom (le nom du fichier,
jamais son dossier) : d&apos;abord les règles de remplacement dans l&apos;ordre (--find,
--replace, --first, --regex, --match-case), puis la casse (--case, --ext-case).
%Counter% est le compteur complété par des zéros à --counter-width chiffres ;
--sort, --reverse, --step et --counter-per-directory disent comment les
fichiers sont numérotés. Avec --on-conflict number, un nom que porte déjà un
autre fichier de l&apos;exécution ou un fichier existant reçoit le plus petit
suffixe libre (-1, -2, ...) au lieu d&apos;échouer. Un motif qui ne se compile pas
est une erreur d&apos;utilisation.</translation>
    </message>
    <message>
        <source>Every file that cannot be renamed or copied is logged as the window logs it,
and its reason follows on standard error (&quot;tessellon-run: PATH: REASON&quot;). A
summary (&quot;3 renamed, 1 failed, 0 skipped&quot;) ends the run on standard error. On
a terminal, control characters and bytes that are not UTF-8 in names are shown
escaped (\n, \ooo), so a name cannot forge a log line.</source>
        <translation>Chaque fichier qui ne peut être renommé ou copié est consigné au journal comme
le fait la fenêtre, et sa raison suit sur la sortie d&apos;erreur
(&quot;tessellon-run: CHEMIN: RAISON&quot;). Un résumé
(&quot;3 renommés, 1 en échec, 0 ignorés&quot;) termine l&apos;exécution sur la sortie
d&apos;erreur. Sur un terminal, les caractères de contrôle et les octets qui ne sont
pas de l&apos;UTF-8 dans les noms sont affichés échappés (\n, \ooo), si bien qu&apos;un
nom ne peut pas imiter une ligne du journal.</translation>
    </message>
    <message>
        <source>--dry-run --json prints one JSON object per line and file: &quot;source&quot;,
&quot;destination&quot;, &quot;counter&quot;, &quot;status&quot; (ready, unchanged, replaces or conflict)
and &quot;reason&quot;. Names are bytes: a byte that is not part of valid UTF-8 is
written as the escape \udcXX (XX its value in hexadecimal), so names survive
exactly.</source>
        <translation>--dry-run --json écrit un objet JSON par ligne et par fichier : &quot;source&quot;,
&quot;destination&quot;, &quot;counter&quot;, &quot;status&quot; (ready, unchanged, replaces ou conflict) et
&quot;reason&quot;. Les noms sont des octets : un octet qui ne fait pas partie d&apos;un UTF-8
valide est écrit sous la forme \udcXX (XX sa valeur en hexadécimal), si bien
que les noms sont conservés exactement.</translation>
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
        <translation>Chaque exécution qui renomme ou copie quelque chose écrit d&apos;abord un journal
d&apos;exécution sous $XDG_STATE_HOME/tessellon/runs
(~/.local/state/tessellon/runs) ; les 50 derniers sont conservés. --undo annule
l&apos;exécution la plus récente, --undo JOURNAL une exécution donnée : chaque
fichier reprend son ancien nom, chaque copie est supprimée et chaque fichier
que l&apos;exécution a remplacé revient de la corbeille, mais seulement tant que le
fichier est encore celui que l&apos;exécution a déplacé ou créé et que l&apos;ancien nom
est libre ; l&apos;annulation ne remplace jamais rien. --undo --dry-run montre ce
que ferait l&apos;annulation ; --list-runs liste les journaux d&apos;exécution. Avec
l&apos;écrasement activé, un fichier qu&apos;un nouveau nom remplace va à la corbeille.</translation>
    </message>
    <message>
        <source>Exit status: 0 when every file was renamed or copied, 3 when the run completed
but one or more files failed (or, in a dry run, would fail), 130 after a stop,
1 when an error ended the run (a checksum that cannot be read, a log that
cannot be written), 2 for a usage error, a task file that does not exist, or
a file that is not a task file.</source>
        <translation>Code de sortie : 0 quand chaque fichier a été renommé ou copié, 3 quand
l&apos;exécution est allée à son terme mais qu&apos;un ou plusieurs fichiers ont échoué
(ou, dans une simulation, échoueraient), 130 après un arrêt, 1 quand une erreur
a mis fin à l&apos;exécution (une somme de contrôle illisible, un journal impossible
à écrire), 2 pour une erreur d&apos;utilisation, un fichier de tâche qui n&apos;existe
pas ou un fichier qui n&apos;est pas un fichier de tâche.</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Exemples :</translation>
    </message>
    <message>
        <source>Prints this help and exits.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Lists the mask variables with what each gives, and exits.</source>
        <translation>Liste les variables de masque avec ce que donne chacune, et quitte.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Affiche les informations de version.</translation>
    </message>
    <message>
        <source>The name mask: text and variables such as %ofname%, %oext%, %LeadZero% (see --help-variables).</source>
        <translation>Le masque de nom : du texte et des variables comme %ofname%, %oext%, %LeadZero% (voir --help-variables).</translation>
    </message>
    <message>
        <source>Counter of the first file (default 1; below 1 counts as 1).</source>
        <translation>Compteur du premier fichier (1 par défaut ; en dessous de 1, vaut 1).</translation>
    </message>
    <message>
        <source>--start needs a whole number, not %1</source>
        <translation>--start attend un nombre entier, pas %1</translation>
    </message>
    <message>
        <source>Copy every file into &lt;dir&gt; under its new name instead of renaming it in place.</source>
        <translation>Copier chaque fichier dans &lt;dir&gt; sous son nouveau nom au lieu de le renommer sur place.</translation>
    </message>
    <message>
        <source>Never replace a file that exists at a destination.</source>
        <translation>Ne jamais remplacer un fichier qui existe à une destination.</translation>
    </message>
    <message>
        <source>Add a file. Repeatable; entries keep their order.</source>
        <translation>Ajouter un fichier. Répétable ; les entrées gardent leur ordre.</translation>
    </message>
    <message>
        <source>Add a directory to search. Repeatable.</source>
        <translation>Ajouter un dossier à parcourir. Répétable.</translation>
    </message>
    <message>
        <source>An extension pattern such as *.jpg for the --dir before it; given before any --dir, for every --dir without a --filter of its own. Repeatable. A --dir without any takes every file.</source>
        <translation>Un motif d&apos;extension comme *.jpg pour le --dir qui précède ; donné avant tout --dir, pour chaque --dir sans --filter propre. Répétable. Un --dir sans aucun filtre prend tous les fichiers.</translation>
    </message>
    <message>
        <source>Search the subdirectories of the --dir before it too; given before any --dir, of every --dir.</source>
        <translation>Parcourir aussi les sous-dossiers du --dir qui précède ; donné avant tout --dir, ceux de chaque --dir.</translation>
    </message>
    <message>
        <source>Replace &lt;text&gt; in each new name (the file name, not its directory) by the --replace after it, or remove it when none follows; every match unless --first follows. Repeatable: the rules apply in order, after the mask.</source>
        <translation>Remplacer &lt;text&gt; dans chaque nouveau nom (le nom du fichier, pas son dossier) par le --replace qui suit, ou le supprimer si aucun ne suit ; chaque occurrence, sauf si --first suit. Répétable : les règles s&apos;appliquent dans l&apos;ordre, après le masque.</translation>
    </message>
    <message>
        <source>The replacement of the --find before it; with --regex, \0 to \9 and ${name} insert groups and \\ a backslash.</source>
        <translation>Le remplacement du --find qui précède ; avec --regex, \0 à \9 et ${name} insèrent des groupes et \\ une barre oblique inverse.</translation>
    </message>
    <message>
        <source>--replace needs a --find of its own before it</source>
        <translation>--replace attend son propre --find avant lui</translation>
    </message>
    <message>
        <source>The --find before it replaces its first match only.</source>
        <translation>Le --find qui précède ne remplace que sa première occurrence.</translation>
    </message>
    <message>
        <source>--first needs a --find before it</source>
        <translation>--first attend un --find avant lui</translation>
    </message>
    <message>
        <source>Every --find is a regular expression (PCRE2 syntax).</source>
        <translation>Chaque --find est une expression régulière (syntaxe PCRE2).</translation>
    </message>
    <message>
        <source>Every --find matches case (otherwise case is ignored).</source>
        <translation>Chaque --find respecte la casse (sinon la casse est ignorée).</translation>
    </message>
    <message>
        <source>The case of each new name before its last dot: lower, upper, title or sentence.</source>
        <translation>La casse de chaque nouveau nom avant son dernier point : lower, upper, title ou sentence.</translation>
    </message>
    <message>
        <source>--case needs lower, upper, title or sentence, not %1</source>
        <translation>--case attend lower, upper, title ou sentence, pas %1</translation>
    </message>
    <message>
        <source>The case of each new name&apos;s extension: lower or upper.</source>
        <translation>La casse de l&apos;extension de chaque nouveau nom : lower ou upper.</translation>
    </message>
    <message>
        <source>--ext-case needs lower or upper, not %1</source>
        <translation>--ext-case attend lower ou upper, pas %1</translation>
    </message>
    <message>
        <source>Pad %Counter% with zeros to &lt;n&gt; digits, 0 to 12 (default 0: no padding).</source>
        <translation>Compléter %Counter% par des zéros à &lt;n&gt; chiffres, de 0 à 12 (0 par défaut : aucun complément).</translation>
    </message>
    <message>
        <source>--counter-width needs a whole number from 0 to 12, not %1</source>
        <translation>--counter-width attend un nombre entier de 0 à 12, pas %1</translation>
    </message>
    <message>
        <source>Add &lt;n&gt; to the counter from one file to the next (default 1).</source>
        <translation>Ajouter &lt;n&gt; au compteur d&apos;un fichier au suivant (1 par défaut).</translation>
    </message>
    <message>
        <source>--step needs a whole number of 1 or more, not %1</source>
        <translation>--step attend un nombre entier supérieur ou égal à 1, pas %1</translation>
    </message>
    <message>
        <source>The order in which files get their counter: list (default), name (IMG_9 before IMG_10), taken (Exif date; files without one last), modified or size.</source>
        <translation>L&apos;ordre dans lequel les fichiers reçoivent leur compteur : list (par défaut), name (IMG_9 avant IMG_10), taken (date Exif ; les fichiers sans date en dernier), modified ou size.</translation>
    </message>
    <message>
        <source>--sort needs list, name, taken, modified or size, not %1</source>
        <translation>--sort attend list, name, taken, modified ou size, pas %1</translation>
    </message>
    <message>
        <source>Number the files in descending order.</source>
        <translation>Numéroter les fichiers dans l&apos;ordre décroissant.</translation>
    </message>
    <message>
        <source>Start the counter again in each directory.</source>
        <translation>Recommencer le compteur dans chaque dossier.</translation>
    </message>
    <message>
        <source>When two files would get the same name, or an existing file holds it and overwriting is off: fail (default) or number (the first keeps the name, the others get -1, -2, ...).</source>
        <translation>Quand deux fichiers recevraient le même nom, ou qu&apos;un fichier existant le porte et que l&apos;écrasement est désactivé : fail (par défaut) ou number (le premier garde le nom, les autres reçoivent -1, -2, ...).</translation>
    </message>
    <message>
        <source>--on-conflict needs fail or number, not %1</source>
        <translation>--on-conflict attend fail ou number, pas %1</translation>
    </message>
    <message>
        <source>The suffix that --on-conflict number puts before the extension, %n standing for the number (default -%n; &quot; (%n)&quot; gives &quot;name (1).jpg&quot;).</source>
        <translation>Le suffixe que --on-conflict number place avant l&apos;extension, %n représentant le numéro (-%n par défaut ; &quot; (%n)&quot; donne &quot;nom (1).jpg&quot;).</translation>
    </message>
    <message>
        <source>Print each file&apos;s source and destination (&quot;SOURCE -&gt; DESTINATION&quot;) and change nothing.</source>
        <translation>Afficher la source et la destination de chaque fichier (&quot;SOURCE -&gt; DESTINATION&quot;) sans rien modifier.</translation>
    </message>
    <message>
        <source>With --dry-run: one JSON object per file (see below).</source>
        <translation>Avec --dry-run : un objet JSON par fichier (voir plus bas).</translation>
    </message>
    <message>
        <source>Take back the newest run, or the run of the JOURNAL given instead of a task file.</source>
        <translation>Annuler l&apos;exécution la plus récente, ou celle du JOURNAL donné à la place d&apos;un fichier de tâche.</translation>
    </message>
    <message>
        <source>List the journals of the runs that can be taken back, oldest first.</source>
        <translation>Lister les journaux des exécutions qui peuvent être annulées, les plus anciennes d&apos;abord.</translation>
    </message>
    <message>
        <source>%1 goes with --find</source>
        <translation>%1 s&apos;utilise avec --find</translation>
    </message>
    <message>
        <source>A task file saved by Tessellon (optional).</source>
        <translation>Un fichier de tâche enregistré par Tessellon (facultatif).</translation>
    </message>
    <message>
        <source>--%1 needs a value, not the option %2</source>
        <translation>--%1 attend une valeur, pas l&apos;option %2</translation>
    </message>
    <message>
        <source>--%1 needs a value that is not empty</source>
        <translation>--%1 attend une valeur non vide</translation>
    </message>
    <message>
        <source>unexpected argument: %1</source>
        <translation>argument inattendu : %1</translation>
    </message>
    <message>
        <source>--%1 does not go with --undo</source>
        <translation>--%1 ne s&apos;utilise pas avec --undo</translation>
    </message>
    <message>
        <source>--%1 does not go with --list-runs</source>
        <translation>--%1 ne s&apos;utilise pas avec --list-runs</translation>
    </message>
    <message>
        <source>--undo does not go with --list-runs</source>
        <translation>--undo ne s&apos;utilise pas avec --list-runs</translation>
    </message>
    <message>
        <source>--list-runs takes no other argument</source>
        <translation>--list-runs ne prend aucun autre argument</translation>
    </message>
    <message>
        <source>no --mask and no task file given</source>
        <translation>ni --mask ni fichier de tâche donné</translation>
    </message>
    <message>
        <source>--json goes with --dry-run</source>
        <translation>--json s&apos;utilise avec --dry-run</translation>
    </message>
    <message>
        <source>  %ofname%    The file&apos;s name without its directory and extension.
              archive.tar.gz gives archive.tar; .profile gives .profile.</source>
        <extracomment>One variable of --help-variables: its name after two spaces, what it gives from column 15 on (or after one space when the name is longer), lines of at most 80 characters.</extracomment>
        <translation>  %ofname%    Le nom du fichier sans son dossier ni son extension.
              archive.tar.gz donne archive.tar ; .profile donne .profile.</translation>
    </message>
    <message>
        <source>  %oext%      The extension with its dot: .gz for archive.tar.gz; empty for
              README and .profile.</source>
        <translation>  %oext%      L&apos;extension avec son point : .gz pour archive.tar.gz ; vide pour
              README et .profile.</translation>
    </message>
    <message>
        <source>  %width%     A picture&apos;s width in pixels, from its header: 640.</source>
        <translation>  %width%     La largeur d&apos;une image en pixels, lue dans son en-tête : 640.</translation>
    </message>
    <message>
        <source>  %height%    A picture&apos;s height in pixels: 480. Pictures are bmp, gif, ico,
              cur, icns, jpeg (jpg, jpe, jfif), pbm, pgm, ppm, png, tga, tif,
              tiff, wbmp, webp, xbm and xpm, chosen by the extension (a name
              without one by its contents). For any other file, and for a
              picture that cannot be read, both are empty: the mask
              %width%x%height% gives &quot;x&quot;.</source>
        <translation>  %height%    La hauteur d&apos;une image en pixels : 480. Les images sont bmp, gif,
              ico, cur, icns, jpeg (jpg, jpe, jfif), pbm, pgm, ppm, png, tga,
              tif, tiff, wbmp, webp, xbm et xpm, reconnues à l&apos;extension (un
              nom sans extension à son contenu). Pour tout autre fichier, et
              pour une image illisible, les deux sont vides : le masque
              %width%x%height% donne &quot;x&quot;.</translation>
    </message>
    <message>
        <source>  %Size%      The size in bytes: 1999999.</source>
        <translation>  %Size%      La taille en octets : 1999999.</translation>
    </message>
    <message>
        <source>  %SizeKB%    The size in thousands of bytes (1000, not 1024), cut off: 1999;
              999 bytes give 0.</source>
        <translation>  %SizeKB%    La taille en milliers d&apos;octets (1000, pas 1024), tronquée :
              1999 ; 999 octets donnent 0.</translation>
    </message>
    <message>
        <source>  %SizeMB%    The size in millions of bytes, cut off: 1 for 1999999 bytes,
              5000 for 5000000000.</source>
        <translation>  %SizeMB%    La taille en millions d&apos;octets, tronquée : 1 pour 1999999 octets,
              5000 pour 5000000000.</translation>
    </message>
    <message>
        <source>  %CRC32%     &quot;#&quot; and the CRC-32 (the one of zip and zlib) in decimal, without
              leading zeros: #3421780262 for a file holding 123456789; #0 for an
              empty file.</source>
        <translation>  %CRC32%     &quot;#&quot; et le CRC-32 (celui de zip et de zlib) en décimal, sans zéros
              initiaux : #3421780262 pour un fichier contenant 123456789 ; #0
              pour un fichier vide.</translation>
    </message>
    <message>
        <source>  %Stamp%     The date and time the name is made, in the short date and long
              time format of the user&apos;s locale, with every &quot;/&quot; and &quot;:&quot; made a
              &quot;-&quot;: 14-12-2024 16-32-05 (day/month/year, 24 hours). At exactly
              midnight only the date. Taken for each file, so the files of one
              run may get different stamps.</source>
        <translation>  %Stamp%     La date et l&apos;heure auxquelles le nom est formé, au format de date
              court et d&apos;heure long des paramètres régionaux de l&apos;utilisateur,
              chaque &quot;/&quot; et &quot;:&quot; devenant &quot;-&quot; : 14-12-2024 16-32-05
              (jour/mois/année, 24 heures). À minuit pile, la date seule. Prise
              pour chaque fichier, si bien que les fichiers d&apos;une même
              exécution peuvent recevoir des horodatages différents.</translation>
    </message>
    <message>
        <source>  %MD5%       The MD5 of the contents, 32 lowercase hexadecimal digits:
              d41d8cd98f00b204e9800998ecf8427e for an empty file.</source>
        <translation>  %MD5%       Le MD5 du contenu, 32 chiffres hexadécimaux en minuscules :
              d41d8cd98f00b204e9800998ecf8427e pour un fichier vide.</translation>
    </message>
    <message>
        <source>  %SHA1%      The SHA-1 of the contents, 40 lowercase hexadecimal digits:
              da39a3ee5e6b4b0d3255bfef95601890afd80709 for an empty file.</source>
        <translation>  %SHA1%      Le SHA-1 du contenu, 40 chiffres hexadécimaux en minuscules :
              da39a3ee5e6b4b0d3255bfef95601890afd80709 pour un fichier vide.</translation>
    </message>
    <message>
        <source>  %Taken%     The date and time the picture was taken, from its Exif
              DateTimeOriginal, else DateTimeDigitized, else DateTime:
              2026-07-14 18-03-22, the same in every locale. Empty for a file
              without such a date, with a broken Exif block or that is no
              picture (JPEG, TIFF, PNG, WebP, HEIF and camera raw files carry
              Exif). The mask %Taken%_%ofname%.jpg gives IMG_0042.JPG the
              name 2026-07-14 18-03-22_IMG_0042.jpg.</source>
        <translation>  %Taken%     La date et l&apos;heure de la prise de vue, lues dans le champ Exif
              DateTimeOriginal, sinon DateTimeDigitized, sinon DateTime :
              2026-07-14 18-03-22, identiques dans toutes les langues. Vide
              pour un fichier sans une telle date, avec un bloc Exif abîmé ou
              qui n&apos;est pas une image (les fichiers JPEG, TIFF, PNG, WebP, HEIF
              et bruts d&apos;appareil photo portent de l&apos;Exif). Le masque
              %Taken%_%ofname%.jpg donne à IMG_0042.JPG le nom
              2026-07-14 18-03-22_IMG_0042.jpg.</translation>
    </message>
    <message>
        <source>  %TakenDate% The date alone: 2026-07-14.</source>
        <translation>  %TakenDate% La date seule : 2026-07-14.</translation>
    </message>
    <message>
        <source>  %Modified%  The file&apos;s modification time in local time: 2026-07-14 18-03-22.</source>
        <translation>  %Modified%  L&apos;heure de modification du fichier, en heure locale :
              2026-07-14 18-03-22.</translation>
    </message>
    <message>
        <source>  %ModifiedDate% The date alone: 2026-07-14.</source>
        <translation>  %ModifiedDate% La date seule : 2026-07-14.</translation>
    </message>
    <message>
        <source>  %LeadZero%  The counter, padded with zeros to two digits: 01, 09, 10, 100.</source>
        <translation>  %LeadZero%  Le compteur, complété par des zéros à deux chiffres : 01, 09, 10,
              100.</translation>
    </message>
    <message>
        <source>  %Lead100%   The counter, padded with zeros to three digits: 001, 010, 100,
              1234.</source>
        <translation>  %Lead100%   Le compteur, complété par des zéros à trois chiffres : 001, 010,
              100, 1234.</translation>
    </message>
    <message>
        <source>  %Counter%   The counter, padded with zeros to the counter width
              (--counter-width, 0 to 12; none by default): 000001 with a width
              of 6.</source>
        <translation>  %Counter%   Le compteur, complété par des zéros à la largeur du compteur
              (--counter-width, de 0 à 12 ; aucune par défaut) : 000001 avec
              une largeur de 6.</translation>
    </message>
    <message>
        <source>  %Artist%    From an audio file&apos;s tags (MP3 with ID3v2 or ID3v1, FLAC, Ogg
              Vorbis, Opus, MP4/M4A, WAV, AIFF): the artist, The Beatles.
              ID3v2 comes before ID3v1, and of several values the first.</source>
        <translation>  %Artist%    Tiré des étiquettes d&apos;un fichier audio (MP3 avec ID3v2 ou ID3v1,
              FLAC, Ogg Vorbis, Opus, MP4/M4A, WAV, AIFF) : l&apos;artiste, The
              Beatles. ID3v2 passe avant ID3v1, et de plusieurs valeurs la
              première.</translation>
    </message>
    <message>
        <source>  %AlbumArtist% The album&apos;s artist: Various Artists.</source>
        <translation>  %AlbumArtist% L&apos;artiste de l&apos;album : Various Artists.</translation>
    </message>
    <message>
        <source>  %Album%     The album: Abbey Road.</source>
        <translation>  %Album%     L&apos;album : Abbey Road.</translation>
    </message>
    <message>
        <source>  %Title%     The title: Come Together.</source>
        <translation>  %Title%     Le titre : Come Together.</translation>
    </message>
    <message>
        <source>  %Genre%     The genre: Rock.</source>
        <translation>  %Genre%     Le genre : Rock.</translation>
    </message>
    <message>
        <source>  %Year%      The year, four digits: 1969.</source>
        <translation>  %Year%      L&apos;année, sur quatre chiffres : 1969.</translation>
    </message>
    <message>
        <source>  %Track%     The track number alone, at least two digits: 07 for 7/17.</source>
        <translation>  %Track%     Le numéro de piste seul, sur deux chiffres au moins : 07 pour
              7/17.</translation>
    </message>
    <message>
        <source>  %Disc%      The disc number alone: 1 for 1/2.</source>
        <translation>  %Disc%      Le numéro de disque seul : 1 pour 1/2.</translation>
    </message>
    <message>
        <source>  %Camera%    The camera&apos;s Exif make and model, the make left out when the
              model begins with it: Canon EOS R5, SONY ILCE-7M3.</source>
        <translation>  %Camera%    La marque et le modèle Exif de l&apos;appareil photo, la marque omise
              quand le modèle commence par elle : Canon EOS R5, SONY ILCE-7M3.</translation>
    </message>
    <message>
        <source>  %Lens%      The lens model from Exif: RF24-105mm F4 L IS USM.</source>
        <translation>  %Lens%      Le modèle d&apos;objectif, lu dans l&apos;Exif : RF24-105mm F4 L IS USM.</translation>
    </message>
    <message>
        <source>  %DateTime%  The date taken as %Taken% gives it, else the modification time as
              %Modified% gives it, so every file gets one: 2026-07-14 18-03-22.</source>
        <translation>  %DateTime%  La date de prise de vue telle que la donne %Taken%, sinon l&apos;heure
              de modification telle que la donne %Modified%, si bien que chaque
              fichier en reçoit une : 2026-07-14 18-03-22.</translation>
    </message>
    <message>
        <source>  %Date%      The date alone: 2026-07-14.</source>
        <translation>  %Date%      La date seule : 2026-07-14.</translation>
    </message>
    <message>
        <source>Mask variables</source>
        <translation>Variables de masque</translation>
    </message>
    <message>
        <source>A name mask is text with variables; each variable is replaced by a value of the
file, and the result is the whole new name: nothing is added, so a mask without
%oext% gives names without an extension. Case is ignored (%size% = %Size%).</source>
        <translation>Un masque de nom est du texte avec des variables ; chaque variable est
remplacée par une valeur du fichier, et le résultat est le nouveau nom entier :
rien n&apos;est ajouté, si bien qu&apos;un masque sans %oext% donne des noms sans
extension. La casse est ignorée (%size% = %Size%).</translation>
    </message>
    <message>
        <source>The counter of a file is the start count (--start, 1 by default; below 1 counts
as 1) plus the file&apos;s position in the list of the run, times the step (--step,
1 by default), in the order that --sort gives (the list&apos;s own by default), or
in its own directory with --counter-per-directory: the first file gets the
start count itself.</source>
        <translation>Le compteur d&apos;un fichier est la valeur de départ (--start, 1 par défaut ; en
dessous de 1, vaut 1) plus la position du fichier dans la liste de l&apos;exécution,
multipliée par le pas (--step, 1 par défaut), dans l&apos;ordre que donne --sort
(celui de la liste par défaut), ou dans son propre dossier avec
--counter-per-directory : le premier fichier reçoit la valeur de départ
elle-même.</translation>
    </message>
    <message>
        <source>After the mask, the rules of the job (--find, --replace, --case, --ext-case; see
--help) edit the file name that the mask made:</source>
        <translation>Après le masque, les règles de la tâche (--find, --replace, --case,
--ext-case ; voir --help) modifient le nom de fichier formé par le masque :</translation>
    </message>
    <message>
        <source>The variables are replaced in the order above, each in the text that the ones
before it made, so a variable name that a file name contains is replaced too.
A file that no longer exists when its name is made keeps every variable after
%oext% as it is written.</source>
        <translation>Les variables sont remplacées dans l&apos;ordre ci-dessus, chacune dans le texte
formé par les précédentes, si bien qu&apos;un nom de variable contenu dans un nom de
fichier est remplacé lui aussi. Un fichier qui n&apos;existe plus quand son nom est
formé garde telle quelle chaque variable qui suit %oext%.</translation>
    </message>
    <message>
        <source>The values from %Artist% to %Date% come from the file itself: a file without
them gives empty text, every &quot;/&quot; and control character in them becomes &quot;-&quot;,
spaces at their ends go, and they are cut to 120 bytes. They are replaced last,
and a &quot;%&quot; in them stays: a title &quot;100%ofname%&quot; gives 100%ofname%.</source>
        <translation>Les valeurs de %Artist% à %Date% viennent du fichier lui-même : un fichier qui
ne les a pas donne un texte vide, chaque &quot;/&quot; et caractère de contrôle qu&apos;elles
contiennent devient &quot;-&quot;, les espaces à leurs extrémités disparaissent, et elles
sont coupées à 120 octets. Elles sont remplacées en dernier, et un &quot;%&quot; qu&apos;elles
contiennent reste : un titre &quot;100%ofname%&quot; donne 100%ofname%.</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>avertissement : %1</translation>
    </message>
    <message>
        <source>%1 copied, %2 failed, %3 skipped</source>
        <translation>%1 copiés, %2 en échec, %3 ignorés</translation>
    </message>
    <message>
        <source>%1 renamed, %2 failed, %3 skipped</source>
        <translation>%1 renommés, %2 en échec, %3 ignorés</translation>
    </message>
    <message>
        <source>the job&apos;s file list is empty: nothing to rename or copy</source>
        <translation>la liste des fichiers de la tâche est vide : rien à renommer ni à copier</translation>
    </message>
    <message>
        <source>cannot write the log: %1; stopped after %2</source>
        <translation>impossible d&apos;écrire le journal : %1 ; arrêté après %2</translation>
    </message>
    <message>
        <source>cannot write the plan: %1</source>
        <translation>impossible d&apos;écrire le plan : %1</translation>
    </message>
    <message>
        <source>copy</source>
        <comment>the mode of a run</comment>
        <translation>copie</translation>
    </message>
    <message>
        <source>rename</source>
        <comment>the mode of a run</comment>
        <translation>renommage</translation>
    </message>
    <message>
        <source>%1 copied, %2 failed</source>
        <translation>%1 copiés, %2 en échec</translation>
    </message>
    <message>
        <source>%1 renamed, %2 failed</source>
        <translation>%1 renommés, %2 en échec</translation>
    </message>
    <message>
        <source> (cut short)</source>
        <translation> (interrompue)</translation>
    </message>
    <message>
        <source>, recovered</source>
        <translation>, rétablie</translation>
    </message>
    <message>
        <source>, undone</source>
        <translation>, annulée</translation>
    </message>
    <message>
        <source>no run to undo: %1 holds no journal</source>
        <translation>aucune exécution à annuler : %1 ne contient aucun journal d&apos;exécution</translation>
    </message>
    <message>
        <source>%1: this run was undone already; nothing to do</source>
        <translation>%1 : cette exécution a déjà été annulée ; rien à faire</translation>
    </message>
    <message>
        <source>%1 undone, %2 failed</source>
        <translation>%1 annulés, %2 en échec</translation>
    </message>
    <message>
        <source>remove %1</source>
        <translation>supprimer %1</translation>
    </message>
    <message>
        <source>%1 -&gt; %2 (a second name)</source>
        <translation>%1 -&gt; %2 (un second nom)</translation>
    </message>
    <message>
        <source>%1 (see --help)</source>
        <translation>%1 (voir --help)</translation>
    </message>
    <message>
        <source>no such task file: %1</source>
        <translation>fichier de tâche introuvable : %1</translation>
    </message>
    <message>
        <source>%1: not a task file (it has no [Job] or [Files] section)</source>
        <translation>%1 : pas un fichier de tâche (il n&apos;a pas de section [Job] ni [Files])</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About Tessellon</source>
        <translation>À propos de Tessellon</translation>
    </message>
    <message>
        <source>A batch renamer of the Orvane family</source>
        <translation>Un renommeur par lots d&apos;Orvane</translation>
    </message>
    <message>
        <source>Visit the Orvane web site</source>
        <translation>Visiter le site web d&apos;Orvane</translation>
    </message>
    <message>
        <source>Tessellon renames batches of files and pictures by a name mask, or copies them under their new names into another directory.

A job lists single files and directories searched with filters such as *.jpg, with or without their subdirectories. The mask mixes text with variables: %ofname% and %oext% for the original name and extension, %width% and %height% for a picture&apos;s size, %LeadZero% and %Lead100% for the counter, %Size%, %SizeKB% and %SizeMB%, the digests %CRC32%, %MD5% and %SHA1%, and %Stamp% for the time of the run.

Every step of a run is written to the log, and a run can be stopped between two files. Jobs are saved as .tsl task files and can be run again from this window or with tessellon-run.

Tessellon is free software, licensed under the GNU General Public License version 3 or (at your option) any later version (GPL-3.0-or-later). It comes with ABSOLUTELY NO WARRANTY.</source>
        <translation>Tessellon renomme des lots de fichiers et d&apos;images selon un masque de nom, ou les copie sous leurs nouveaux noms dans un autre dossier.

Une tâche liste des fichiers isolés et des dossiers parcourus avec des filtres comme *.jpg, avec ou sans leurs sous-dossiers. Le masque mêle du texte et des variables : %ofname% et %oext% pour le nom et l&apos;extension d&apos;origine, %width% et %height% pour la taille d&apos;une image, %LeadZero% et %Lead100% pour le compteur, %Size%, %SizeKB% et %SizeMB%, les empreintes %CRC32%, %MD5% et %SHA1%, et %Stamp% pour l&apos;heure de l&apos;exécution.

Chaque étape d&apos;une exécution est écrite dans le journal, et une exécution peut être arrêtée entre deux fichiers. Les tâches sont enregistrées dans des fichiers de tâche .tsl et peuvent être exécutées de nouveau depuis cette fenêtre ou avec tessellon-run.

Tessellon est un logiciel libre, sous licence GNU General Public License version 3 ou (à votre choix) toute version ultérieure (GPL-3.0-or-later). Il est fourni SANS AUCUNE GARANTIE.</translation>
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
        <translation>Question</translation>
    </message>
    <message>
        <source>Question Here?

</source>
        <translation>Question ici ?

</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
</context>
<context>
    <name>TfrmDLGAbout</name>
    <message>
        <source>About Orvane</source>
        <translation>À propos d&apos;Orvane</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Application Details</source>
        <translation>Détails de l&apos;application</translation>
    </message>
    <message>
        <source>With Thanks</source>
        <translation>Remerciements</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Liens</translation>
    </message>
    <message>
        <source>   About Orvane</source>
        <translation>   À propos d&apos;Orvane</translation>
    </message>
    <message>
        <source>Orvane is a small family of desktop tools that each do one everyday job, in plain view: they show what they are about to do, write down what they did, and touch no file they were not asked to.

Tessellon is the family&apos;s batch renamer. It renames whole sets of files and pictures, or copies them under new names, by a mask of text and variables: the original name and extension, a picture&apos;s width and height, a counter, the size, the CRC-32, MD5 and SHA-1 of the contents and a time stamp. Jobs are kept in task files and run again from the window or, without one, with tessellon-run.

Tessellon needs no network connection. Besides the task files you save yourself, it keeps the size and place of its window, the folders of its dialogs and the task files you used last in ~/.config/tessellon/; a journal of every run in ~/.local/state/tessellon/runs/, so that Undo can take the run back; and every file that a run replaces in your trash, from where you can restore it.

Tessellon is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version. It is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License (GPL-3.0-or-later) for more details.</source>
        <translation>Orvane est une petite famille d&apos;outils de bureau qui font chacun une tâche de tous les jours, au grand jour : ils montrent ce qu&apos;ils vont faire, notent ce qu&apos;ils ont fait et ne touchent à aucun fichier qu&apos;on ne leur a pas confié.

Tessellon est le renommeur par lots de la famille. Il renomme des ensembles entiers de fichiers et d&apos;images, ou les copie sous de nouveaux noms, selon un masque de texte et de variables : le nom et l&apos;extension d&apos;origine, la largeur et la hauteur d&apos;une image, un compteur, la taille, le CRC-32, le MD5 et le SHA-1 du contenu et un horodatage. Les tâches sont conservées dans des fichiers de tâche et exécutées de nouveau depuis la fenêtre ou, sans elle, avec tessellon-run.

Tessellon n&apos;a besoin d&apos;aucune connexion réseau. Outre les fichiers de tâche que vous enregistrez vous-même, il conserve la taille et la position de sa fenêtre, les dossiers de ses boîtes de dialogue et les derniers fichiers de tâche utilisés dans ~/.config/tessellon/ ; un journal de chaque exécution dans ~/.local/state/tessellon/runs/, afin qu&apos;Annuler puisse revenir sur l&apos;exécution ; et chaque fichier qu&apos;une exécution remplace dans votre corbeille, d&apos;où vous pouvez le restaurer.

Tessellon est un logiciel libre : vous pouvez le redistribuer et/ou le modifier selon les termes de la GNU General Public License telle que publiée par la Free Software Foundation, soit la version 3 de la licence, soit (à votre choix) toute version ultérieure. Il est distribué dans l&apos;espoir qu&apos;il sera utile, mais SANS AUCUNE GARANTIE ; sans même la garantie implicite de QUALITÉ MARCHANDE ou d&apos;ADÉQUATION À UN USAGE PARTICULIER. Voir la GNU General Public License (GPL-3.0-or-later) pour plus de détails.</translation>
    </message>
    <message>
        <source>Copyright © the Orvane developers · GPL-3.0-or-later</source>
        <translation>Copyright © les développeurs d&apos;Orvane · GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>   This Application Details</source>
        <translation>   Détails de cette application</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Version produit</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Commentaires</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Current Username</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Computer Name</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Propriété</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>   With Thanks To...</source>
        <translation>   Merci à...</translation>
    </message>
    <message>
        <source>The Qt toolkit draws every window of Tessellon, reads the pictures&apos; sizes and runs its tests.</source>
        <translation>La bibliothèque Qt dessine chaque fenêtre de Tessellon, lit la taille des images et exécute ses tests.</translation>
    </message>
    <message>
        <source>OpenSSL&apos;s libcrypto computes the MD5 and SHA-1 digests of the files.</source>
        <translation>La libcrypto d&apos;OpenSSL calcule les empreintes MD5 et SHA-1 des fichiers.</translation>
    </message>
    <message>
        <source>libdeflate computes the CRC-32 of each file, many times faster than a plain loop.</source>
        <translation>libdeflate calcule le CRC-32 de chaque fichier, bien plus vite qu&apos;une simple boucle.</translation>
    </message>
    <message>
        <source>CMake builds Tessellon and runs its tests.</source>
        <translation>CMake construit Tessellon et exécute ses tests.</translation>
    </message>
    <message>
        <source>   Links</source>
        <translation>   Liens</translation>
    </message>
    <message>
        <source>Visit the Orvane web site</source>
        <translation>Visiter le site web d&apos;Orvane</translation>
    </message>
    <message>
        <source>About Orvane %1</source>
        <translation>À propos d&apos;Orvane %1</translation>
    </message>
</context>
<context>
    <name>TfrmDLGDirectory</name>
    <message>
        <source>Add Directory</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>Directory : </source>
        <translation>Dossier : </translation>
    </message>
    <message>
        <source>Recursive : </source>
        <translation>Récursif : </translation>
    </message>
    <message>
        <source>Include Sub-Directories ? </source>
        <translation>Inclure les sous-dossiers ? </translation>
    </message>
    <message>
        <source>Filters : </source>
        <translation>Filtres : </translation>
    </message>
    <message>
        <source>i.e. *.jpg or *.*</source>
        <translation>p. ex. *.jpg ou *.*</translation>
    </message>
    <message>
        <source>Add filter</source>
        <translation>Ajouter un filtre</translation>
    </message>
    <message>
        <source>Delete selected filters</source>
        <translation>Supprimer les filtres sélectionnés</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
</context>
<context>
    <name>TfrmDLGInsert</name>
    <message>
        <source>Insert Variable</source>
        <translation>Insérer une variable</translation>
    </message>
    <message>
        <source>Select the variable to insert</source>
        <translation>Choisissez la variable à insérer</translation>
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
        <translation>Nouveau nom de fichier : </translation>
    </message>
    <message>
        <source>Mask : </source>
        <translation>Masque : </translation>
    </message>
    <message>
        <source>Variables : </source>
        <translation>Variables : </translation>
    </message>
    <message>
        <source>%ofname% - Original Filename Body</source>
        <translation>%ofname% - Nom d&apos;origine sans extension</translation>
    </message>
    <message>
        <source>%oext% - Original File Extension</source>
        <translation>%oext% - Extension d&apos;origine</translation>
    </message>
    <message>
        <source>%width% - Image Width</source>
        <translation>%width% - Largeur de l&apos;image</translation>
    </message>
    <message>
        <source>%height% - Image Height</source>
        <translation>%height% - Hauteur de l&apos;image</translation>
    </message>
    <message>
        <source>%LeadZero% - File count + Leading zero &lt;10</source>
        <translation>%LeadZero% - Compteur sur deux chiffres (zéro initial)</translation>
    </message>
    <message>
        <source>%Lead100% - File count - Leading Zero&apos;s &lt;100</source>
        <translation>%Lead100% - Compteur sur trois chiffres (zéros initiaux)</translation>
    </message>
    <message>
        <source>%Size% - File size in bytes</source>
        <translation>%Size% - Taille du fichier en octets</translation>
    </message>
    <message>
        <source>%SizeKB% - File size in KBytes</source>
        <translation>%SizeKB% - Taille du fichier en kilo-octets</translation>
    </message>
    <message>
        <source>%SizeMB% - File size in MBytes</source>
        <translation>%SizeMB% - Taille du fichier en mégaoctets</translation>
    </message>
    <message>
        <source>%CRC32% - CRC 32 of File</source>
        <translation>%CRC32% - CRC-32 du fichier</translation>
    </message>
    <message>
        <source>%Stamp% - A Time Stamp, set on run</source>
        <translation>%Stamp% - Horodatage, fixé à l&apos;exécution</translation>
    </message>
    <message>
        <source>%MD5% - MD5 of File</source>
        <translation>%MD5% - MD5 du fichier</translation>
    </message>
    <message>
        <source>%SHA1% - SHA1 of File</source>
        <translation>%SHA1% - SHA-1 du fichier</translation>
    </message>
    <message>
        <source>%Taken% - Date and Time Photo Taken</source>
        <translation>%Taken% - Date et heure de la prise de vue</translation>
    </message>
    <message>
        <source>%TakenDate% - Date Photo Taken</source>
        <translation>%TakenDate% - Date de la prise de vue</translation>
    </message>
    <message>
        <source>%Modified% - File Modified Date and Time</source>
        <translation>%Modified% - Date et heure de modification du fichier</translation>
    </message>
    <message>
        <source>%ModifiedDate% - File Modified Date</source>
        <translation>%ModifiedDate% - Date de modification du fichier</translation>
    </message>
    <message>
        <source>Output To : </source>
        <translation>Sortie vers : </translation>
    </message>
    <message>
        <source>Enable ? </source>
        <translation>Activer ? </translation>
    </message>
    <message>
        <source>Overwrite : </source>
        <translation>Écraser : </translation>
    </message>
    <message>
        <source>Overwrite Existing Files ? </source>
        <translation>Écraser les fichiers existants ? </translation>
    </message>
    <message>
        <source>Start Count At : </source>
        <translation>Début du compteur : </translation>
    </message>
    <message>
        <source>Files : </source>
        <translation>Fichiers : </translation>
    </message>
    <message>
        <source>Log : </source>
        <translation>Journal : </translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Exits Tessellon</source>
        <translation>Quitte Tessellon</translation>
    </message>
    <message>
        <source>Create a new Tessellon task</source>
        <translation>Crée une nouvelle tâche Tessellon</translation>
    </message>
    <message>
        <source>Opens a Tessellon task from file</source>
        <translation>Ouvre un fichier de tâche</translation>
    </message>
    <message>
        <source>Saves Tessellon task to current filename</source>
        <translation>Enregistre la tâche sous son nom de fichier</translation>
    </message>
    <message>
        <source>Save Tessellon task as...</source>
        <translation>Enregistrer la tâche sous...</translation>
    </message>
    <message>
        <source>Add files to job</source>
        <translation>Ajouter des fichiers à la tâche</translation>
    </message>
    <message>
        <source>Add a directory to job</source>
        <translation>Ajouter un dossier à la tâche</translation>
    </message>
    <message>
        <source>Deletes selected items from file list</source>
        <translation>Supprime les entrées sélectionnées de la liste des fichiers</translation>
    </message>
    <message>
        <source>Clear the files list</source>
        <translation>Vider la liste des fichiers</translation>
    </message>
    <message>
        <source>Start Job</source>
        <translation>Lancer la tâche</translation>
    </message>
    <message>
        <source>Stop Job</source>
        <translation>Arrêter la tâche</translation>
    </message>
    <message>
        <source>Undo Last Run</source>
        <translation>Annuler la dernière exécution</translation>
    </message>
    <message>
        <source>Takes back the last run: renamed files get their old names, copies go, replaced files come back from the trash</source>
        <translation>Annule la dernière exécution : les fichiers renommés retrouvent leur ancien nom, les copies sont supprimées, les fichiers remplacés reviennent de la corbeille</translation>
    </message>
    <message>
        <source>About Orvane</source>
        <translation>À propos d&apos;Orvane</translation>
    </message>
    <message>
        <source>About Tessellon</source>
        <translation>À propos de Tessellon</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>No recent task files</source>
        <translation>Aucun fichier de tâche récent</translation>
    </message>
    <message>
        <source>Making new names: %1 of %2 files…</source>
        <translation>Calcul des nouveaux noms : %1 fichiers sur %2…</translation>
    </message>
    <message>
        <source>Making new names…</source>
        <translation>Calcul des nouveaux noms…</translation>
    </message>
    <message>
        <source>Add files...</source>
        <translation>Ajouter des fichiers...</translation>
    </message>
    <message>
        <source>Any File (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>%Artist% - Artist of the Song</source>
        <translation>%Artist% - Artiste du morceau</translation>
    </message>
    <message>
        <source>%AlbumArtist% - Album Artist</source>
        <translation>%AlbumArtist% - Artiste de l&apos;album</translation>
    </message>
    <message>
        <source>%Album% - Album Title</source>
        <translation>%Album% - Titre de l&apos;album</translation>
    </message>
    <message>
        <source>%Title% - Song Title</source>
        <translation>%Title% - Titre du morceau</translation>
    </message>
    <message>
        <source>%Genre% - Genre of the Song</source>
        <translation>%Genre% - Genre du morceau</translation>
    </message>
    <message>
        <source>%Year% - Year of the Song</source>
        <translation>%Year% - Année du morceau</translation>
    </message>
    <message>
        <source>%Track% - Track Number, Two Digits</source>
        <translation>%Track% - Numéro de piste, sur deux chiffres</translation>
    </message>
    <message>
        <source>%Disc% - Disc Number</source>
        <translation>%Disc% - Numéro de disque</translation>
    </message>
    <message>
        <source>%Camera% - Camera Make and Model</source>
        <translation>%Camera% - Marque et modèle de l&apos;appareil photo</translation>
    </message>
    <message>
        <source>%Lens% - Lens Model</source>
        <translation>%Lens% - Modèle de l&apos;objectif</translation>
    </message>
    <message>
        <source>%DateTime% - Date and Time Taken, else Modified</source>
        <translation>%DateTime% - Date et heure de la prise de vue, sinon de modification</translation>
    </message>
    <message>
        <source>%Date% - Date Taken, else Modified</source>
        <translation>%Date% - Date de la prise de vue, sinon de modification</translation>
    </message>
    <message>
        <source>%Counter% - File count, zero padded to the counter width</source>
        <translation>%Counter% - Compteur de fichiers, complété par des zéros à la largeur du compteur</translation>
    </message>
</context>
<context>
    <name>VersionBlock</name>
    <message>
        <source>Batch renamer for files and pictures</source>
        <translation>Renommeur par lots pour fichiers et images</translation>
    </message>
    <message>
        <source>A member of the Orvane family of desktop tools</source>
        <translation>Un membre de la famille Orvane d&apos;outils de bureau</translation>
    </message>
    <message>
        <source>Copyright (C) the Tessellon developers; GPL-3.0-or-later</source>
        <translation>Copyright (C) les développeurs de Tessellon ; GPL-3.0-or-later</translation>
    </message>
</context>
<context>
    <name>WindowPrompts</name>
    <message>
        <source>Tessellon Tasks (*.tsl)</source>
        <translation>Fichiers de tâche Tessellon (*.tsl)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
</context>
</TS>
