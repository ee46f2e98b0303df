<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source> is successfully exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> midi file already exists on the computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> sound file already exists on the computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 midi not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sound not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new midi group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new midi/pcdx files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new sound group</source>
        <translation>Add new sound group</translation>
    </message>
    <message>
        <source>Add new sound/pcdx files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to Delete?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to delete it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t open this file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a group to add midi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a group to add sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose no file and the midi group will be deleted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose no file and the sound group will be delete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose no file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose no group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Create a new group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create new group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleting pcdx file is not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t create the same group name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t create the same group name </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error converting MIDI!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error opening MIDI file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error writing MIDI file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Exporting preset midi is not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting preset sound is not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create temporary directory!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get MIDI list!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get sound list!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write MIDI data!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write sound data!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File data error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is being generated...</source>
        <translation>File is being generated...</translation>
    </message>
    <message>
        <source>File location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Find Next</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>Find Previous</translation>
    </message>
    <message>
        <source>Group name can&apos;t be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group name can&apos;t be blank!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you want to view the file information,import the file after generating.</source>
        <translation>If you want to view the file information,import the file after generating.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid data file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is detected that the number of files with the same name has exceeded 100, and the exceeding part will not be exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kit List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kit Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kit No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kit name can&apos;t be blank!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI format error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI name can&apos;t be blank!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing some files for the program!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the import file and output file cannot be same, please modify the file name and import again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New group name can&apos;t be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New kit can&apos;t be blank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No drum kit is set!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the user drum kit can be deleted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the user drum kit can be moved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the user drum kit can be moved, please select from the user drum kits!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the user midi can be obtained.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the user sound can be obtained.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play preset sound is not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter name for new group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter name for the group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the object to delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please use new pushbutton to create a new group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>Preset Kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Enter key to search</source>
        <translation>Press Enter key to search</translation>
    </message>
    <message>
        <source>Select file to add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select file to import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files already exist. Do you want to add duplicate files?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound List</source>
        <translation>Sound List</translation>
    </message>
    <message>
        <source>Sound name can&apos;t be blank!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to Midi List</source>
        <translation>Switch to Midi List</translation>
    </message>
    <message>
        <source>Switch to Sound List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The MIDI name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export of midi group is not supported,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export of sound group is not supported,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has been generated:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The group already exists,please recreate a new group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The index is not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kit name must begin and end with an alphanumeric character &#xd;&#xa; and can be interspersed with an alphanumeric character, a space,&#xd;&#xa; and the following symbols:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kit name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of MIDI name&apos;s character can&apos;t exceed 10!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of kit name&apos;s character can&apos;t exceed 13!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of sound name&apos;s character can&apos;t exceed 16!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of MIDI file is exceeded 100!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of drum kits has reached its maximum. If you want to generate new drum kit, please delete some user drum kits!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of drum kits has reached its maximum. Please delete some of user drum kits!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file is not set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file path is not set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The valid data is greater than 32M bytes!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong data in file：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>but this will not affect the midi export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>but this will not affect the sound export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pcdx file error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pcdx files(*.pcdx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (line %2, column %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text is not valid %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encoding %1 is not supported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The root element is not "groups".</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The written list could not be read back (%1); the previous file is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The written list reads back differently; the previous file is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many unreadable copies of the file are kept beside it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library file %1 cannot be read: %2&#xd;&#xa;It has been moved to %3, and the list starts empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library file %1 cannot be read: %2&#xd;&#xa;It could not be moved aside (%3). The list starts empty, and the file is moved aside before the list is saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This group shows the items of a content file and is not saved. Please choose a group of your own to add files to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unreadable file could not be moved aside (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library could not be saved:&#xd;&#xa;%1&#xd;&#xa;Try again, or close without saving the library?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A content file holds at most 50 drum kits. Please delete some drum kits!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of sounds is more than 1200! Please remove some sounds from the pads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The content file would be larger than 4 GB. Please use fewer or shorter sounds!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to write file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new file failed its check:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to replace the file! The new file is kept as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These names hold characters the pad may not show:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound is too long for a WAV file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converted data does not end on a whole sample!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has been replaced, but</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not added: its path holds the character %1, which the library list cannot hold (XML 1.0 does not allow it).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path %1 holds the character %2, which XML 1.0 cannot hold; the previous file is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drum kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the drum kit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These instruments were left out:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make a kit from &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s (never reaches %2 dBFS: kept whole)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s (%2 s of silence trimmed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare sounds…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The groups&apos; own settings are not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file was moved to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare sounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every sound of the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own settings for the group &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trim the silence before the hit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hit starts at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalise the peak to -0.3 dBFS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kitwright is already running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file has changed since it was imported. Please import it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Midi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add sound group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delet sound group/sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>add midi group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delete midi group/midi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export midi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All sound files(*.wav *.ape *.flac *.mp3 *.wma *.aac *.aa3 *.ogg drumkit.xml *.h2drumkit *.sfz *.pcdx);;Sound Files(*.wav *.ape *.flac);;Sound Files(*.mp3 *.wma *.aac *.aa3 *.ogg);;Drum kits(drumkit.xml *.h2drumkit *.sfz);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Midi Files(*.mid);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percussion Pad Data Files(*.pcdx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Preset Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Preset MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> User Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> User MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to play from here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Song1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kits could not be saved:&#xd;&#xa;%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kit file %1 cannot be read: %2&#xd;&#xa;It could not be moved aside (%3). The kits start with &quot;NewKit&quot; and are not kept in this run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The kit file %1 cannot be read: %2&#xd;&#xa;It has been moved to %3, and the kits start with &quot;NewKit&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These content files are gone or have changed since the last run:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The inputs that used them have been emptied:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User kit %1 &quot;%2&quot;, input %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset kit %1 &quot;%2&quot;, input %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo: Ctrl+Z. Redo: Ctrl+Shift+Z or Ctrl+Y.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop on a pad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move kit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete from the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename in the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play sound 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play sound 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove sound 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove sound 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap sounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI files go on pads 1 to 9.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The MIDI file moved from pad %1 to pad %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a kit before dropping onto the pads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library could not be saved:&#xd;&#xa;%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kit %1 "%2"</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pad %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sound 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sound 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI list, group "%1"</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export stopped: 1 problem. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export stopped: %1 problems. Nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg cannot read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg cannot read it (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is longer than 32 MiB once converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mono</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 files could not be added:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File is being exported...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pad plays it in mono.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound is being converted...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
