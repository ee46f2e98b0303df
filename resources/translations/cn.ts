<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source> is successfully exported.</source>
        <translation> 已成功导出。</translation>
    </message>
    <message>
        <source> midi file already exists on the computer</source>
        <translation> MIDI文件已存在于电脑中</translation>
    </message>
    <message>
        <source> sound file already exists on the computer</source>
        <translation> 音色文件已存在于电脑中</translation>
    </message>
    <message>
        <source>%1 midi not found.</source>
        <translation>未找到MIDI %1。</translation>
    </message>
    <message>
        <source>%1 sound not found.</source>
        <translation>未找到音色 %1。</translation>
    </message>
    <message>
        <source>Add new midi group</source>
        <translation>新建MIDI组</translation>
    </message>
    <message>
        <source>Add new midi/pcdx files</source>
        <translation>添加MIDI/pcdx文件</translation>
    </message>
    <message>
        <source>Add new sound group</source>
        <translation>新建音色组</translation>
    </message>
    <message>
        <source>Add new sound/pcdx files</source>
        <translation>添加音色/pcdx文件</translation>
    </message>
    <message>
        <source>Are you sure to Delete?</source>
        <translation>确定要删除吗？</translation>
    </message>
    <message>
        <source>Are you sure to delete it?</source>
        <translation>确定要删除所选项目吗？</translation>
    </message>
    <message>
        <source>Can&apos;t open this file!</source>
        <translation>无法打开此文件！</translation>
    </message>
    <message>
        <source>Choose a group to add midi</source>
        <translation>请选择要添加MIDI的组</translation>
    </message>
    <message>
        <source>Choose a group to add sound</source>
        <translation>请选择要添加音色的组</translation>
    </message>
    <message>
        <source>Choose no file and the midi group will be deleted!</source>
        <translation>未选择文件，该MIDI组将被删除！</translation>
    </message>
    <message>
        <source>Choose no file and the sound group will be delete!</source>
        <translation>未选择文件，该音色组将被删除！</translation>
    </message>
    <message>
        <source>Choose no file!</source>
        <translation>未选择文件！</translation>
    </message>
    <message>
        <source>Choose no group</source>
        <translation>未选择组</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Create a new group</source>
        <translation>新建组</translation>
    </message>
    <message>
        <source>Create a new kit</source>
        <translation>新建鼓组</translation>
    </message>
    <message>
        <source>Create new group</source>
        <translation>创建新组</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete Kit</source>
        <translation>删除鼓组</translation>
    </message>
    <message>
        <source>Delete MIDI</source>
        <translation>删除MIDI</translation>
    </message>
    <message>
        <source>Delete Sound</source>
        <translation>删除音色</translation>
    </message>
    <message>
        <source>Deleting pcdx file is not supported!</source>
        <translation>不支持删除pcdx文件中的内容！</translation>
    </message>
    <message>
        <source>Don&apos;t create the same group name</source>
        <translation>不能创建同名的组</translation>
    </message>
    <message>
        <source>Don&apos;t create the same group name </source>
        <translation>不能创建同名的组 </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Error converting MIDI!</source>
        <translation>MIDI转换出错！</translation>
    </message>
    <message>
        <source>Error opening MIDI file!</source>
        <translation>打开MIDI文件出错！</translation>
    </message>
    <message>
        <source>Error writing MIDI file!</source>
        <translation>写入MIDI文件出错！</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>Exporting preset midi is not supported!</source>
        <translation>不支持导出预置MIDI！</translation>
    </message>
    <message>
        <source>Exporting preset sound is not supported!</source>
        <translation>不支持导出预置音色！</translation>
    </message>
    <message>
        <source>Failed to create temporary directory!</source>
        <translation>创建临时目录失败！</translation>
    </message>
    <message>
        <source>Failed to get MIDI list!</source>
        <translation>获取MIDI列表失败！</translation>
    </message>
    <message>
        <source>Failed to get sound list!</source>
        <translation>获取音色列表失败！</translation>
    </message>
    <message>
        <source>Failed to open file!</source>
        <translation>打开文件失败！</translation>
    </message>
    <message>
        <source>Failed to read the file</source>
        <translation>读取文件失败</translation>
    </message>
    <message>
        <source>Failed to write MIDI data!</source>
        <translation>写入MIDI数据失败！</translation>
    </message>
    <message>
        <source>Failed to write sound data!</source>
        <translation>写入音色数据失败！</translation>
    </message>
    <message>
        <source>Failed to write the file</source>
        <translation>写入文件失败</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>File data error!</source>
        <translation>文件数据错误！</translation>
    </message>
    <message>
        <source>File is being generated...</source>
        <translation>正在生成文件...</translation>
    </message>
    <message>
        <source>File location:</source>
        <translation>文件位置：</translation>
    </message>
    <message>
        <source>File not found:</source>
        <translation>未找到文件：</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>查找下一个</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>查找上一个</translation>
    </message>
    <message>
        <source>Group name can&apos;t be blank</source>
        <translation>组名不能为空</translation>
    </message>
    <message>
        <source>Group name can&apos;t be blank!</source>
        <translation>组名不能为空！</translation>
    </message>
    <message>
        <source>If you want to view the file information,import the file after generating.</source>
        <translation>如需查看文件信息，请在生成后导入该文件。</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Invalid data file!</source>
        <translation>无效的数据文件！</translation>
    </message>
    <message>
        <source>It is detected that the number of files with the same name has exceeded 100, and the exceeding part will not be exported</source>
        <translation>检测到同名文件的数量已超过100个，超出的部分将不会导出</translation>
    </message>
    <message>
        <source>Kit List</source>
        <translation>鼓组列表</translation>
    </message>
    <message>
        <source>Kit Name</source>
        <translation>鼓组名称</translation>
    </message>
    <message>
        <source>Kit No.</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Kit name can&apos;t be blank!</source>
        <translation>鼓组名称不能为空！</translation>
    </message>
    <message>
        <source>MIDI List</source>
        <translation>MIDI列表</translation>
    </message>
    <message>
        <source>MIDI format error!</source>
        <translation>MIDI格式错误！</translation>
    </message>
    <message>
        <source>MIDI name can&apos;t be blank!</source>
        <translation>MIDI名称不能为空！</translation>
    </message>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing some files for the program!</source>
        <translation>程序缺少部分文件！</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Name of the import file and output file cannot be same, please modify the file name and import again.</source>
        <translation>导入文件与输出文件不能同名，请修改文件名后重新导入。</translation>
    </message>
    <message>
        <source>New Kit</source>
        <translation>新建鼓组</translation>
    </message>
    <message>
        <source>New group name can&apos;t be blank</source>
        <translation>新组名不能为空</translation>
    </message>
    <message>
        <source>New kit can&apos;t be blank</source>
        <translation>新鼓组名称不能为空</translation>
    </message>
    <message>
        <source>No drum kit is set!</source>
        <translation>未设置鼓组！</translation>
    </message>
    <message>
        <source>Only the user drum kit can be deleted!</source>
        <translation>只能删除用户鼓组！</translation>
    </message>
    <message>
        <source>Only the user drum kit can be moved!</source>
        <translation>只能移动用户鼓组！</translation>
    </message>
    <message>
        <source>Only the user drum kit can be moved, please select from the user drum kits!</source>
        <translation>只能移动用户鼓组，请在用户鼓组中选择！</translation>
    </message>
    <message>
        <source>Only the user midi can be obtained.</source>
        <translation>只能获取用户MIDI。</translation>
    </message>
    <message>
        <source>Only the user sound can be obtained.</source>
        <translation>只能获取用户音色。</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Play error!</source>
        <translation>播放出错！</translation>
    </message>
    <message>
        <source>Play preset sound is not supported!</source>
        <translation>不支持播放预置音色！</translation>
    </message>
    <message>
        <source>Please enter name for new group.</source>
        <translation>请输入新组的名称。</translation>
    </message>
    <message>
        <source>Please enter name for the group</source>
        <translation>请输入组名</translation>
    </message>
    <message>
        <source>Please select the object to delete</source>
        <translation>请选择要删除的项目</translation>
    </message>
    <message>
        <source>Please use new pushbutton to create a new group</source>
        <translation>请使用新建按钮创建新组</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>Preset Kit</source>
        <translation>预置鼓组</translation>
    </message>
    <message>
        <source>Press Enter key to search</source>
        <translation>按回车键搜索</translation>
    </message>
    <message>
        <source>Select file to add</source>
        <translation>选择要添加的文件</translation>
    </message>
    <message>
        <source>Select file to import</source>
        <translation>选择要导入的文件</translation>
    </message>
    <message>
        <source>Some files already exist. Do you want to add duplicate files?</source>
        <translation>部分文件已存在，是否仍要重复添加？</translation>
    </message>
    <message>
        <source>Sound List</source>
        <translation>音色列表</translation>
    </message>
    <message>
        <source>Sound name can&apos;t be blank!</source>
        <translation>音色名称不能为空！</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Switch to Midi List</source>
        <translation>切换到MIDI列表</translation>
    </message>
    <message>
        <source>Switch to Sound List</source>
        <translation>切换到音色列表</translation>
    </message>
    <message>
        <source>The MIDI name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation>MIDI名称必须以字母或数字开头和结尾，中间可包含字母、数字、空格及以下符号：</translation>
    </message>
    <message>
        <source>The export of midi group is not supported,</source>
        <translation>不支持导出MIDI组，</translation>
    </message>
    <message>
        <source>The export of sound group is not supported,</source>
        <translation>不支持导出音色组，</translation>
    </message>
    <message>
        <source>The file has been generated:</source>
        <translation>文件已生成：</translation>
    </message>
    <message>
        <source>The group already exists,please recreate a new group.</source>
        <translation>该组已存在，请换一个名称重新创建。</translation>
    </message>
    <message>
        <source>The index does not exist!</source>
        <translation>索引不存在！</translation>
    </message>
    <message>
        <source>The index is not exist!</source>
        <translation>该索引不存在！</translation>
    </message>
    <message>
        <source>The kit name must begin and end with an alphanumeric character &#xd;&#xa; and can be interspersed with an alphanumeric character, a space,&#xd;&#xa; and the following symbols:</source>
        <translation>鼓组名称必须以字母或数字开头和结尾，&#xd;&#xa;中间可包含字母、数字、空格&#xd;&#xa;及以下符号：</translation>
    </message>
    <message>
        <source>The kit name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation>鼓组名称必须以字母或数字开头和结尾，中间可包含字母、数字、空格及以下符号：</translation>
    </message>
    <message>
        <source>The maximum number of MIDI name&apos;s character can&apos;t exceed 10!</source>
        <translation>MIDI名称不能超过10个字符！</translation>
    </message>
    <message>
        <source>The maximum number of kit name&apos;s character can&apos;t exceed 13!</source>
        <translation>鼓组名称不能超过13个字符！</translation>
    </message>
    <message>
        <source>The maximum number of sound name&apos;s character can&apos;t exceed 16!</source>
        <translation>音色名称不能超过16个字符！</translation>
    </message>
    <message>
        <source>The number of MIDI file is exceeded 100!</source>
        <translation>MIDI文件数量已超过100个！</translation>
    </message>
    <message>
        <source>The number of drum kits has reached its maximum. If you want to generate new drum kit, please delete some user drum kits!</source>
        <translation>鼓组数量已达上限。如需新建鼓组，请先删除部分用户鼓组！</translation>
    </message>
    <message>
        <source>The number of drum kits has reached its maximum. Please delete some of user drum kits!</source>
        <translation>鼓组数量已达上限，请删除部分用户鼓组！</translation>
    </message>
    <message>
        <source>The output file is not set.</source>
        <translation>未设置输出文件。</translation>
    </message>
    <message>
        <source>The output file path is not set.</source>
        <translation>未设置输出文件路径。</translation>
    </message>
    <message>
        <source>The sound name must begin and end with an alphanumeric character and can be interspersed with an alphanumeric character, a space, and the following symbols:</source>
        <translation>音色名称必须以字母或数字开头和结尾，中间可包含字母、数字、空格及以下符号：</translation>
    </message>
    <message>
        <source>The valid data is greater than 32M bytes!</source>
        <translation>有效数据超过32M字节！</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>User Kit</source>
        <translation>用户鼓组</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Wrong data in file：</source>
        <translation>文件中的数据有误：</translation>
    </message>
    <message>
        <source>but this will not affect the midi export.</source>
        <translation>但这不会影响MIDI的导出。</translation>
    </message>
    <message>
        <source>but this will not affect the sound export.</source>
        <translation>但这不会影响音色的导出。</translation>
    </message>
    <message>
        <source>pcdx file error!</source>
        <translation>pcdx文件错误！</translation>
    </message>
    <message>
        <source>pcdx files(*.pcdx)</source>
        <translation>pcdx文件(*.pcdx)</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 (line %2, column %3)</source>
        <translation>%1（第%2行，第%3列）</translation>
    </message>
    <message>
        <source>The text is not valid %1.</source>
        <translation>文本不是有效的%1编码。</translation>
    </message>
    <message>
        <source>The encoding %1 is not supported.</source>
        <translation>不支持编码%1。</translation>
    </message>
    <message>
        <source>The root element is not "groups".</source>
        <translation>根元素不是"groups"。</translation>
    </message>
    <message>
        <source>The written list could not be read back (%1); the previous file is kept.</source>
        <translation>写入的列表无法读回（%1），已保留原文件。</translation>
    </message>
    <message>
        <source>The written list reads back differently; the previous file is kept.</source>
        <translation>写入的列表读回后与原内容不一致，已保留原文件。</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>无法创建文件夹%1。</translation>
    </message>
    <message>
        <source>Too many unreadable copies of the file are kept beside it.</source>
        <translation>该文件旁已存有过多无法读取的副本。</translation>
    </message>
    <message>
        <source>The library file %1 cannot be read: %2&#xd;&#xa;It has been moved to %3, and the list starts empty.</source>
        <translation>无法读取库文件%1：%2&#xd;&#xa;该文件已移至%3，列表将从空白开始。</translation>
    </message>
    <message>
        <source>The library file %1 cannot be read: %2&#xd;&#xa;It could not be moved aside (%3). The list starts empty, and the file is moved aside before the list is saved.</source>
        <translation>无法读取库文件%1：%2&#xd;&#xa;无法将其移开（%3）。列表将从空白开始，保存列表前会先将该文件移开。</translation>
    </message>
    <message>
        <source>This group shows the items of a content file and is not saved. Please choose a group of your own to add files to.</source>
        <translation>此组显示的是内容文件中的条目，不会被保存。请选择您自己的组来添加文件。</translation>
    </message>
    <message>
        <source>The unreadable file could not be moved aside (%1).</source>
        <translation>无法将不可读取的文件移开（%1）。</translation>
    </message>
    <message>
        <source>The library could not be saved:&#xd;&#xa;%1&#xd;&#xa;Try again, or close without saving the library?</source>
        <translation>无法保存库：&#xd;&#xa;%1&#xd;&#xa;要重试，还是不保存库直接关闭？</translation>
    </message>
    <message>
        <source>A content file holds at most 50 drum kits. Please delete some drum kits!</source>
        <translation>一个数据文件最多容纳50个鼓组，请删除部分鼓组！</translation>
    </message>
    <message>
        <source>The number of sounds is more than 1200! Please remove some sounds from the pads.</source>
        <translation>音色数量超过1200个！请从打击垫上移除部分音色。</translation>
    </message>
    <message>
        <source>The content file would be larger than 4 GB. Please use fewer or shorter sounds!</source>
        <translation>数据文件将超过4 GB，请减少音色数量或使用较短的音色！</translation>
    </message>
    <message>
        <source>Failed to write file!</source>
        <translation>写入文件失败！</translation>
    </message>
    <message>
        <source>The new file failed its check:</source>
        <translation>新文件未通过校验：</translation>
    </message>
    <message>
        <source>Failed to replace the file! The new file is kept as:</source>
        <translation>替换文件失败！新文件已保存为：</translation>
    </message>
    <message>
        <source>These names hold characters the pad may not show:</source>
        <translation>这些名称含有打击垫可能无法显示的字符：</translation>
    </message>
    <message>
        <source>The sound is too long for a WAV file!</source>
        <translation>声音过长，无法保存为WAV文件！</translation>
    </message>
    <message>
        <source>The converted data does not end on a whole sample!</source>
        <translation>转换后的数据不是完整的采样！</translation>
    </message>
    <message>
        <source>The file has been replaced, but</source>
        <translation>文件已替换，但</translation>
    </message>
    <message>
        <source>The file is not added: its path holds the character %1, which the library list cannot hold (XML 1.0 does not allow it).</source>
        <translation>未添加该文件：其路径含有字符 %1，库列表无法保存该字符（XML 1.0 不允许该字符）。</translation>
    </message>
    <message>
        <source>The path %1 holds the character %2, which XML 1.0 cannot hold; the previous file is kept.</source>
        <translation>路径%1含有字符 %2，XML 1.0 无法保存该字符；已保留原文件。</translation>
    </message>
    <message>
        <source>Drum kit</source>
        <translation>鼓组</translation>
    </message>
    <message>
        <source>Reading the drum kit...</source>
        <translation>正在读取鼓组...</translation>
    </message>
    <message>
        <source>These instruments were left out:</source>
        <translation>以下乐器未被采用：</translation>
    </message>
    <message>
        <source>Make a kit from &quot;%1&quot;?</source>
        <translation>要用“%1”创建一个鼓组吗？</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>第 %1 项，共 %2 项</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Rename Kit</source>
        <translation>重命名鼓组</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>%1 s (never reaches %2 dBFS: kept whole)</source>
        <translation>%1 秒（始终未达到 %2 dBFS：保留完整）</translation>
    </message>
    <message>
        <source>%1 s (%2 s of silence trimmed)</source>
        <translation>%1 秒（已裁去 %2 秒静音）</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>Prepare sounds…</source>
        <translation>准备声音…</translation>
    </message>
    <message>
        <source>The groups&apos; own settings are not used.</source>
        <translation>不使用各组自己的设置。</translation>
    </message>
    <message>
        <source>The file was moved to %1.</source>
        <translation>该文件已移至 %1。</translation>
    </message>
    <message>
        <source>Prepare sounds</source>
        <translation>准备声音</translation>
    </message>
    <message>
        <source>Every sound of the library</source>
        <translation>声音库中的所有声音</translation>
    </message>
    <message>
        <source>Own settings for the group &quot;%1&quot;</source>
        <translation>组“%1”使用自己的设置</translation>
    </message>
    <message>
        <source>Trim the silence before the hit</source>
        <translation>裁去击打前的静音</translation>
    </message>
    <message>
        <source>The hit starts at</source>
        <translation>击打起始电平</translation>
    </message>
    <message>
        <source>Normalise the peak to -0.3 dBFS</source>
        <translation>将峰值标准化为 -0.3 dBFS</translation>
    </message>
    <message>
        <source>Kitwright is already running.</source>
        <translation>Kitwright 已在运行。</translation>
    </message>
    <message>
        <source>The file has changed since it was imported. Please import it again.</source>
        <translation>文件在导入之后已被更改，请重新导入。</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音色</translation>
    </message>
    <message>
        <source>Midi</source>
        <translation>乐曲</translation>
    </message>
    <message>
        <source>add sound group</source>
        <translation>新建音色组</translation>
    </message>
    <message>
        <source>delet sound group/sound</source>
        <translation>删除音色组/音色</translation>
    </message>
    <message>
        <source>export sound</source>
        <translation>导出音色</translation>
    </message>
    <message>
        <source>add midi group</source>
        <translation>新建MIDI组</translation>
    </message>
    <message>
        <source>delete midi group/midi</source>
        <translation>删除MIDI组/MIDI</translation>
    </message>
    <message>
        <source>export midi</source>
        <translation>导出MIDI</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>All sound files(*.wav *.ape *.flac *.mp3 *.wma *.aac *.aa3 *.ogg drumkit.xml *.h2drumkit *.sfz *.pcdx);;Sound Files(*.wav *.ape *.flac);;Sound Files(*.mp3 *.wma *.aac *.aa3 *.ogg);;Drum kits(drumkit.xml *.h2drumkit *.sfz);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)</source>
        <translation>所有音色文件(*.wav *.ape *.flac *.mp3 *.wma *.aac *.aa3 *.ogg drumkit.xml *.h2drumkit *.sfz *.pcdx);;音色文件(*.wav *.ape *.flac);;音色文件(*.mp3 *.wma *.aac *.aa3 *.ogg);;鼓组文件(drumkit.xml *.h2drumkit *.sfz);;打击垫数据文件(*.pcdx);;其他文件(*.*)</translation>
    </message>
    <message>
        <source>Midi Files(*.mid);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)</source>
        <translation>MIDI文件(*.mid);;打击垫数据文件(*.pcdx);;其他文件(*.*)</translation>
    </message>
    <message>
        <source>Percussion Pad Data Files(*.pcdx)</source>
        <translation>打击垫数据文件(*.pcdx)</translation>
    </message>
    <message>
        <source> Preset Sound</source>
        <translation> 预置音色</translation>
    </message>
    <message>
        <source> Preset MIDI</source>
        <translation> 预置MIDI</translation>
    </message>
    <message>
        <source> User Sound</source>
        <translation> 用户音色</translation>
    </message>
    <message>
        <source> User MIDI</source>
        <translation> 用户MIDI</translation>
    </message>
    <message>
        <source>Click to play from here</source>
        <translation>点击从此处播放</translation>
    </message>
    <message>
        <source>Song1</source>
        <translation>音色1</translation>
    </message>
    <message>
        <source>The kits could not be saved:&#xd;&#xa;%1</source>
        <translation>无法保存鼓组：&#xd;&#xa;%1</translation>
    </message>
    <message>
        <source>The kit file %1 cannot be read: %2&#xd;&#xa;It could not be moved aside (%3). The kits start with &quot;NewKit&quot; and are not kept in this run.</source>
        <translation>无法读取鼓组文件%1：%2&#xd;&#xa;无法将其移到一旁（%3）。鼓组从“NewKit”开始，本次运行不保存鼓组。</translation>
    </message>
    <message>
        <source>The kit file %1 cannot be read: %2&#xd;&#xa;It has been moved to %3, and the kits start with &quot;NewKit&quot;.</source>
        <translation>无法读取鼓组文件%1：%2&#xd;&#xa;该文件已移至%3，鼓组从“NewKit”开始。</translation>
    </message>
    <message>
        <source>These content files are gone or have changed since the last run:</source>
        <translation>这些内容文件自上次运行后已不存在或已更改：</translation>
    </message>
    <message>
        <source>The inputs that used them have been emptied:</source>
        <translation>使用这些文件的输入已清空：</translation>
    </message>
    <message>
        <source>User kit %1 &quot;%2&quot;, input %3</source>
        <translation>用户鼓组 %1“%2”，输入 %3</translation>
    </message>
    <message>
        <source>Preset kit %1 &quot;%2&quot;, input %3</source>
        <translation>预置鼓组 %1“%2”，输入 %3</translation>
    </message>
    <message>
        <source>Undo: Ctrl+Z. Redo: Ctrl+Shift+Z or Ctrl+Y.</source>
        <translation>撤销：Ctrl+Z。重做：Ctrl+Shift+Z 或 Ctrl+Y。</translation>
    </message>
    <message>
        <source>Drop on a pad</source>
        <translation>拖放到打击垫</translation>
    </message>
    <message>
        <source>Move kit</source>
        <translation>移动鼓组</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>添加组</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Delete from the library</source>
        <translation>从库中删除</translation>
    </message>
    <message>
        <source>Rename in the library</source>
        <translation>在库中重命名</translation>
    </message>
    <message>
        <source>Play sound 1</source>
        <translation>播放声音1</translation>
    </message>
    <message>
        <source>Play sound 2</source>
        <translation>播放声音2</translation>
    </message>
    <message>
        <source>Remove sound 1</source>
        <translation>移除声音1</translation>
    </message>
    <message>
        <source>Remove sound 2</source>
        <translation>移除声音2</translation>
    </message>
    <message>
        <source>Swap sounds</source>
        <translation>交换声音</translation>
    </message>
    <message>
        <source>Remove MIDI</source>
        <translation>移除MIDI</translation>
    </message>
    <message>
        <source>MIDI files go on pads 1 to 9.</source>
        <translation>MIDI文件只能放在打击垫1到9上。</translation>
    </message>
    <message>
        <source>The MIDI file moved from pad %1 to pad %2.</source>
        <translation>MIDI文件已从打击垫%1移到打击垫%2。</translation>
    </message>
    <message>
        <source>Choose a kit before dropping onto the pads.</source>
        <translation>请先选择一个鼓组，再拖放到打击垫上。</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>The library could not be saved:&#xd;&#xa;%1</source>
        <translation>无法保存库：&#xd;&#xa;%1</translation>
    </message>
    <message>
        <source>At most %1 characters</source>
        <translation>最多 %1 个字符</translation>
    </message>
    <message>
        <source>file not found</source>
        <translation>找不到文件</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>无法读取该文件</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>Kit %1 "%2"</source>
        <translation>鼓组 %1 “%2”</translation>
    </message>
    <message>
        <source>pad %1</source>
        <translation>打击垫 %1</translation>
    </message>
    <message>
        <source>sound 1</source>
        <translation>声音 1</translation>
    </message>
    <message>
        <source>sound 2</source>
        <translation>声音 2</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI 文件</translation>
    </message>
    <message>
        <source>MIDI list, group "%1"</source>
        <translation>MIDI 列表，组“%1”</translation>
    </message>
    <message>
        <source>MIDI list</source>
        <translation>MIDI 列表</translation>
    </message>
    <message>
        <source>Export stopped: 1 problem. Nothing was written.</source>
        <translation>导出已停止：1 个问题。未写入任何内容。</translation>
    </message>
    <message>
        <source>Export stopped: %1 problems. Nothing was written.</source>
        <translation>导出已停止：%1 个问题。未写入任何内容。</translation>
    </message>
    <message>
        <source>ffmpeg cannot read it</source>
        <translation>ffmpeg 无法读取</translation>
    </message>
    <message>
        <source>ffmpeg cannot read it (%1)</source>
        <translation>ffmpeg 无法读取（%1）</translation>
    </message>
    <message>
        <source>it holds no sound</source>
        <translation>其中没有声音</translation>
    </message>
    <message>
        <source>it is longer than 32 MiB once converted</source>
        <translation>转换后超过 32 MiB</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>单声道</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>立体声</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 声道</translation>
    </message>
    <message>
        <source>%1 of %2 files could not be added:</source>
        <translation>%2 个文件中有 %1 个无法添加：</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>以及另外 %1 个</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <source>File is being exported...</source>
        <translation>文件正在导出...</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>The pad plays it in mono.</source>
        <translation>打击垫上以单声道播放。</translation>
    </message>
    <message>
        <source>The sound is being converted...</source>
        <translation>正在转换声音...</translation>
    </message>
</context>
</TS>
