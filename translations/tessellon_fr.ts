<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Le compteur commence à : </translation>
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
