<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>Morvane-试卷背景清除工具(mvTavik)</source>
        <translation>Morvane-mvTavik</translation>
    </message>
    <message>
        <source>打开图像(Ctrl+O)</source>
        <translation>Open image (Ctrl+O)</translation>
    </message>
    <message>
        <source>点击打开一个图片</source>
        <translation>Click to open an image</translation>
    </message>
    <message>
        <source>打开图片</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>保存到源文件(Ctrl+S)</source>
        <translation>Save to source file (Ctrl+S)</translation>
    </message>
    <message>
        <source>保存到源文件</source>
        <translation>Save to source file</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为...(Ctrl+Shift+S)</source>
        <translation>Save as...(Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>另存为一个新文件</source>
        <translation>Save as a new file</translation>
    </message>
    <message>
        <source>另存为...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>实际大小(Ctrl+0)</source>
        <translation>Actual size (Ctrl+0)</translation>
    </message>
    <message>
        <source>显示图片实际大小</source>
        <translation>Show the actual size of the picture</translation>
    </message>
    <message>
        <source>实际大小</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>适合宽度(Ctrl+9)</source>
        <translation>Fit to width (Ctrl+9)</translation>
    </message>
    <message>
        <source>适合窗口宽度显示</source>
        <translation>Fit window width display</translation>
    </message>
    <message>
        <source>适合宽度</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>适合高度(Ctrl+8)</source>
        <translation>Fit height (Ctrl+8)</translation>
    </message>
    <message>
        <source>适合窗口高度显示</source>
        <translation>Fit window height display</translation>
    </message>
    <message>
        <source>适合高度</source>
        <translation>Suitable height</translation>
    </message>
    <message>
        <source>适合窗口(Ctrl+W)</source>
        <translation>Fit to window (Ctrl+W)</translation>
    </message>
    <message>
        <source>适合窗口大小显示</source>
        <translation>Fit to window size display</translation>
    </message>
    <message>
        <source>适合屏幕</source>
        <translation>Fit screen</translation>
    </message>
    <message>
        <source>右转90度(Ctrl+R)</source>
        <translation>Turn right 90 degrees (Ctrl+R)</translation>
    </message>
    <message>
        <source>右转90度</source>
        <translation>Turn right 90 degrees</translation>
    </message>
    <message>
        <source>左转90度(Ctrl+L)</source>
        <translation>Turn left 90 degrees (Ctrl+L)</translation>
    </message>
    <message>
        <source>左转90度</source>
        <translation>Turn left 90 degrees</translation>
    </message>
    <message>
        <source>旋转180度</source>
        <translation>Rotate 180 degrees</translation>
    </message>
    <message>
        <source>垂直翻转</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>左右翻转</source>
        <translation>Flip left and right</translation>
    </message>
    <message>
        <source>水平翻转</source>
        <translation>Horizontal flip</translation>
    </message>
    <message>
        <source>上下翻转</source>
        <translation>Upside down</translation>
    </message>
    <message>
        <source>复原图片</source>
        <translation>Restore picture</translation>
    </message>
    <message>
        <source>全部撤销</source>
        <translation>Undo all</translation>
    </message>
    <message>
        <source>背景去除(Ctrl+X)</source>
        <translation>Background removal (Ctrl+X)</translation>
    </message>
    <message>
        <source>背景去除</source>
        <translation>Background removal</translation>
    </message>
    <message>
        <source>文件系统</source>
        <translation>File system</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameter settings</translation>
    </message>
    <message>
        <source>高级处理</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>支持作者</source>
        <translation>Reward the author</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation></translation>
    </message>
    <message>
        <source>按住鼠标右键可以手动框选裁剪区域</source>
        <translation>Hold down the right mouse button to manually select the cropping area</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>处理(&amp;G)</source>
        <translation>&amp;Handle</translation>
    </message>
    <message>
        <source>修改(&amp;M)</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>设置(&amp;O)</source>
        <translation>&amp;Setup</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Setup</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>向左拖动背景会更白，向右拖动细节会更多(背景杂色会更多)</source>
        <translation>Drag the background to the left to make it whiter, and drag to the right to have more details (more background noise)</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>向右拖动文字会更黑，向左拖动更白，看起来可能会更好看</source>
        <translation>Dragging the text to the right will make it darker, and dragging it to the left will make it whiter, and it may look better</translation>
    </message>
    <message>
        <source>向左拖动背景更白，向右拖动细节更丰富</source>
        <translation>Drag the background to the left to make the background whiter, and drag to the right to make the details richer</translation>
    </message>
    <message>
        <source>自动设置</source>
        <translation>Auto configuration</translation>
    </message>
    <message>
        <source>去除所有颜色信息</source>
        <translation>Remove all color information</translation>
    </message>
    <message>
        <source>将图片转为灰度图</source>
        <translation>Convert picture to grayscale</translation>
    </message>
    <message>
        <source>去色</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>将蓝色、红色等彩色笔迹涂成纸张的白色，印刷的黑色、灰色文字保留。黑色笔迹和铅笔与印刷文字无法区分，不会被去除。</source>
        <translation>Turns blue, red and other coloured pen strokes into paper white and keeps black and gray print. Black ink and pencil cannot be told from print and are not removed.</translation>
    </message>
    <message>
        <source>去除答题时写上的彩色笔迹，得到空白试卷</source>
        <translation>Remove the coloured answers written on the page to get a blank exam paper</translation>
    </message>
    <message>
        <source>去除彩色笔迹</source>
        <translation>Remove coloured handwriting</translation>
    </message>
    <message>
        <source>要去除的笔迹颜色</source>
        <translation>Colour of the handwriting to remove</translation>
    </message>
    <message>
        <source>任意颜色</source>
        <translation>Any colour</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>向右拖动可去除更淡、更灰的笔迹，但印刷文字的彩色边缘也可能被去除。黑色或灰色的铅笔无法与印刷文字区分。</source>
        <translation>Drag to the right to remove paler and grayer ink; coloured fringes of print may then go too. Black or gray pencil cannot be told from print.</translation>
    </message>
    <message>
        <source>去除彩色笔迹的强度</source>
        <translation>Strength of the removal of coloured handwriting</translation>
    </message>
    <message>
        <source>批量处理(&amp;M)</source>
        <translation>&amp;Batch</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>添加...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;操作设置 *&lt;/span&gt;[可以&lt;span style=&quot; font-weight:600;&quot;&gt;拖动&lt;/span&gt;以调整顺序] *&lt;span style=&quot; font-weight:600;&quot;&gt;操作参数须在选项卡中设定&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Operation settings*&lt;/span&gt;[You can &lt;span style=&quot; font-weight:600;&quot;&gt;drag&lt;/span&gt; Adjust the order] *&lt;span style=&quot; font-weight:600;&quot;&gt;Operation parameters must be set in the tab&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>透视校正</source>
        <translation>Perspective correction</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;透视校正只处理原图或最终图形，因此请将之放在&lt;span style=&quot; font-weight:600;&quot;&gt;第一步&lt;/span&gt;或最&lt;span style=&quot; font-weight:600;&quot;&gt;后一步&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Perspective correction only processes the original image or the final image, so please put it in the &lt;span style=&quot; font-weight:600;&quot;&gt;first step&lt;/span&gt; or The &lt;span style=&quot; font-weight:600;&quot;&gt;last step&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>调整尺寸</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>裁剪边缘</source>
        <translation>Crop edge</translation>
    </message>
    <message>
        <source>旋转/翻转</source>
        <translation>Rotate/Flip</translation>
    </message>
    <message>
        <source>背景祛灰</source>
        <translation>Background ash removal</translation>
    </message>
    <message>
        <source>输出文件夹</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>选择...</source>
        <translation>Select...</translation>
    </message>
    <message>
        <source>合并为一个PDF</source>
        <translation>Also write one PDF</translation>
    </message>
    <message>
        <source>处理完成后，把写入的所有结果按列表顺序合并为输出文件夹中的一个PDF</source>
        <translation>After the run, put all written results, in list order, into one PDF in the output folder</translation>
    </message>
    <message>
        <source>PDF文件名</source>
        <translation>PDF file name</translation>
    </message>
    <message>
        <source>PDF纸张大小</source>
        <translation>PDF paper size</translation>
    </message>
    <message>
        <source>开始处理</source>
        <translation>Start batch</translation>
    </message>
    <message>
        <source>校正(&amp;F)</source>
        <translation>&amp;Correct</translation>
    </message>
    <message>
        <source>校正透视和倾斜</source>
        <translation>Correct perspective and tilt</translation>
    </message>
    <message>
        <source>校正透视</source>
        <translation>Correct perspective</translation>
    </message>
    <message>
        <source>目标尺寸</source>
        <translation>Target size</translation>
    </message>
    <message>
        <source>自动确定目标尺寸</source>
        <translation>Auto size</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>手动指定目标尺寸</source>
        <translation>Manual size</translation>
    </message>
    <message>
        <source>指定大小</source>
        <translation>Specify size</translation>
    </message>
    <message>
        <source>选择常见尺寸</source>
        <translation>Choose a common size</translation>
    </message>
    <message>
        <source>1寸照片 25*36mm</source>
        <translation>1&apos;25*36mm</translation>
    </message>
    <message>
        <source>2寸照片 34*52mm</source>
        <translation>2&apos; 34*52mm</translation>
    </message>
    <message>
        <source>身份证照片 33*22mm</source>
        <translation>ID photo 33*22mm</translation>
    </message>
    <message>
        <source>身份证 85.6*54mm</source>
        <translation>ID card 85.6*54mm</translation>
    </message>
    <message>
        <source>6开 360*390mm</source>
        <translation>6Kai 360*390mm</translation>
    </message>
    <message>
        <source>8开 260*390mm</source>
        <translation>8Kai 260*390mm</translation>
    </message>
    <message>
        <source>9开 260*360mm</source>
        <translation>9Kai 260*360mm</translation>
    </message>
    <message>
        <source>12开 360*195mm</source>
        <translation>12Kai 360*195mm</translation>
    </message>
    <message>
        <source>16开 195*270mm</source>
        <translation>16Kai 195*270mm</translation>
    </message>
    <message>
        <source>名片 90*55mm</source>
        <translation>Business card 90*55mm</translation>
    </message>
    <message>
        <source>银行卡 85.5*54mm</source>
        <translation>Bank card 85.5*54mm</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>尺寸单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>mm</source>
        <translation></translation>
    </message>
    <message>
        <source>px</source>
        <translation></translation>
    </message>
    <message>
        <source>in</source>
        <translation></translation>
    </message>
    <message>
        <source>交换宽度/高度</source>
        <translation>Swap width/height</translation>
    </message>
    <message>
        <source>立即校正(&amp;A)</source>
        <translation>&amp;Adjust now</translation>
    </message>
    <message>
        <source>裁剪(&amp;C)</source>
        <translation>&amp;Crop</translation>
    </message>
    <message>
        <source>不裁剪(&amp;N)</source>
        <translation>&amp;Don&apos;t crop</translation>
    </message>
    <message>
        <source>固定裁剪[px](&amp;A)</source>
        <translation>Absolute crop[px](&amp;A)</translation>
    </message>
    <message>
        <source>在图片上按住鼠标右键可以手动框选</source>
        <translation>Press and hold the right mouse button on the picture to manually frame selection</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-weight:600; color:#3465a4;&quot;&gt;右键框选&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p align=&quot;center&quot;&gt;&lt;span style=&quot; font-weight:600; color:#3465a4;&quot;&gt;Right-click and select&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>按比例裁剪(&amp;S)</source>
        <translation>Crop &amp;proportionately</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; color:#ef2929;&quot;&gt;在图上进行手动框选时请勿选中这两项。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; color:#ef2929;&quot;&gt;Do not select these two items when making manual frame selection on the picture. &lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>上 = 下</source>
        <translation>Top=Bottom</translation>
    </message>
    <message>
        <source>左 = 右</source>
        <translation>Left=Right</translation>
    </message>
    <message>
        <source>立即裁剪(&amp;A)</source>
        <translation>&amp;Crop now</translation>
    </message>
    <message>
        <source>尺寸(&amp;S)</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>不调整(&amp;N)</source>
        <translation>&amp;Don&apos;t adjust</translation>
    </message>
    <message>
        <source>绝对大小(&amp;A)</source>
        <translation>&amp;Absolute size</translation>
    </message>
    <message>
        <source>同时选择宽度和高度时锁定长宽比会失效</source>
        <translation>Locking the aspect ratio will be invalid when selecting width and height at the same time</translation>
    </message>
    <message>
        <source>绝对大小参数[px]</source>
        <translation>Absolute size parameter [px]</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>如果图片大于指定尺寸将不会缩小</source>
        <translation>If the image is larger than the specified size, it will not be reduced</translation>
    </message>
    <message>
        <source>大图不缩小</source>
        <translation>Big picture does not shrink</translation>
    </message>
    <message>
        <source>如果图片尺寸小于指定尺寸将不会放大</source>
        <translation>If the image size is smaller than the specified size, it will not be enlarged</translation>
    </message>
    <message>
        <source>小图不放大</source>
        <translation>Small picture is not enlarged</translation>
    </message>
    <message>
        <source>按比例(&amp;S)</source>
        <translation>&amp;Proportional</translation>
    </message>
    <message>
        <source>按比例调整参数</source>
        <translation>Adjust parameters proportionally</translation>
    </message>
    <message>
        <source>效果/效率</source>
        <translation>Effect/Speed</translation>
    </message>
    <message>
        <source>效果好</source>
        <translation>Good effect</translation>
    </message>
    <message>
        <source>均衡</source>
        <translation>balanced</translation>
    </message>
    <message>
        <source>速度快</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>锁定长宽比</source>
        <translation>Lock aspect ratio</translation>
    </message>
    <message>
        <source>立即调整尺寸(&amp;A)</source>
        <translation>&amp;Resize now</translation>
    </message>
    <message>
        <source>旋转/翻转(&amp;R)</source>
        <translation>&amp;Rotate/Flip</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>旋转参数</source>
        <translation>Rotation parameter</translation>
    </message>
    <message>
        <source>逆时针&amp;90度</source>
        <translation>Counterclockwise 90 degrees</translation>
    </message>
    <message>
        <source>顺时针9&amp;0度</source>
        <translation>90 degrees clockwise</translation>
    </message>
    <message>
        <source>&amp;180度</source>
        <translation>&amp;180 degree</translation>
    </message>
    <message>
        <source>自定义角度(顺时针)</source>
        <translation>Custom angle (clockwise)</translation>
    </message>
    <message>
        <source>立即旋转/翻转(&amp;A)</source>
        <translation>&amp;Rotate/Flip Now</translation>
    </message>
    <message>
        <source>修改工具</source>
        <translation>Modification tool</translation>
    </message>
    <message>
        <source>选择/移动</source>
        <translation>Select/Move</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;左键&lt;/span&gt;：拖动/移动&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;中键&lt;/span&gt;：快速橡皮擦&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;右键&lt;/span&gt;：框选设定绝对裁剪尺寸&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Left button&lt;/span&gt;: drag/move&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Middle button&lt;/span&gt;: Quick eraser&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Right button&lt;/span&gt;: Frame selection to set absolute crop size &lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>形状</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>圆形橡皮擦</source>
        <translation>Circular eraser</translation>
    </message>
    <message>
        <source>方形</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>方形橡皮擦</source>
        <translation>Square eraser</translation>
    </message>
    <message>
        <source>直径</source>
        <translation>D</translation>
    </message>
    <message>
        <source>橡皮擦直径调节</source>
        <translation>Eraser diameter adjustment</translation>
    </message>
    <message>
        <source>拖动调节橡皮擦直径</source>
        <translation>Drag to adjust the diameter of the eraser</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;左键&lt;/span&gt;：擦除&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;中键&lt;/span&gt;：移动/拖动&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Left button&lt;/span&gt;: Erase&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Middle button&lt;/span&gt;: move/drag&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>自由绘制</source>
        <translation>Free drawing</translation>
    </message>
    <message>
        <source>粗细</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>画笔粗细设置</source>
        <translation>Pen thickness setting</translation>
    </message>
    <message>
        <source>点击设定画笔颜色</source>
        <translation>Click to set the brush color</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>当前画笔颜色</source>
        <translation>Current pen color</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;左键&lt;/span&gt;：绘制&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;中键&lt;/span&gt;：移动/拖动&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Left button&lt;/span&gt;: draw&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Middle button&lt;/span&gt;: move/drag&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>直线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>线宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>直线宽度调节</source>
        <translation>Linear width adjustment</translation>
    </message>
    <message>
        <source>线型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>选择直线线型</source>
        <translation>Choose a straight line type</translation>
    </message>
    <message>
        <source>点击设定直线颜色</source>
        <translation>Click to set the line color</translation>
    </message>
    <message>
        <source>当前直线颜色</source>
        <translation>Current line color</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>矩形线框线条宽度设置</source>
        <translation>Rectangular wireframe line width setting</translation>
    </message>
    <message>
        <source>选择矩形线框线型</source>
        <translation>Select rectangular wireframe line style</translation>
    </message>
    <message>
        <source>点击设置矩形线框颜色</source>
        <translation>Click to set the color of the rectangular wireframe</translation>
    </message>
    <message>
        <source>当前矩形线框颜色</source>
        <translation>Current rectangle wireframe color</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>选择矩形填充样式</source>
        <translation>Choose a rectangle fill style</translation>
    </message>
    <message>
        <source>点击设定矩形填充颜色</source>
        <translation>Click to set the rectangle fill color</translation>
    </message>
    <message>
        <source>当前矩形填充颜色</source>
        <translation>Fill color of the current rectangle</translation>
    </message>
    <message>
        <source>圆形边框线宽设置</source>
        <translation>Circular border line width setting</translation>
    </message>
    <message>
        <source>选择圆形边框线型</source>
        <translation>Select the round border line type</translation>
    </message>
    <message>
        <source>点击设定圆形边框颜色</source>
        <translation>Click to set the round border color</translation>
    </message>
    <message>
        <source>当前圆形边框颜色</source>
        <translation>Current circle border color</translation>
    </message>
    <message>
        <source>选择圆形填充类型</source>
        <translation>Select the circle fill type</translation>
    </message>
    <message>
        <source>点击设置圆形填充颜色</source>
        <translation>Click to set the circle fill color</translation>
    </message>
    <message>
        <source>当前圆形填充颜色</source>
        <translation>Current circle fill color</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>设置字体</source>
        <translation>Set font</translation>
    </message>
    <message>
        <source>文本颜色</source>
        <translation>Text color</translation>
    </message>
    <message>
        <source>设置文本颜色</source>
        <translation>Set text color</translation>
    </message>
    <message>
        <source>这里可以输入文本</source>
        <translation>You can enter text here</translation>
    </message>
    <message>
        <source>输入文本后在点击拖动即可添加文本</source>
        <translation>After entering text, click and drag to add text</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:10pt;&quot;&gt;请在这里输入文本后在图上点击并拖动&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:10pt;&quot;&gt;Please enter text here and click and drag on the image&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>打开一个图片文件以进行处理</source>
        <translation>Open a picture file for processing</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation></translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>保存文件，将覆盖源文件</source>
        <translation>Save the file, the source file will be overwritten</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation></translation>
    </message>
    <message>
        <source>另存为(&amp;A)...</source>
        <translation>&amp;Save as...</translation>
    </message>
    <message>
        <source>将当前图片另存到一个新文件中</source>
        <translation>Save the current picture to a new file</translation>
    </message>
    <message>
        <source>导出PDF…</source>
        <translation>Export PDF…</translation>
    </message>
    <message>
        <source>将当前图片导出为一页PDF</source>
        <translation>Export the current picture as a one-page PDF</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation></translation>
    </message>
    <message>
        <source>打印(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>退出本工具，未保存的图片不会被自动保存</source>
        <translation>Exit this tool, unsaved pictures will not be automatically saved</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation></translation>
    </message>
    <message>
        <source>缩小(&amp;M)</source>
        <translation>&amp;Zoom out</translation>
    </message>
    <message>
        <source>缩小图片</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Ctrl+-</source>
        <translation></translation>
    </message>
    <message>
        <source>放大(&amp;B)</source>
        <translation>&amp;Zoom in</translation>
    </message>
    <message>
        <source>放大图片</source>
        <translation>Zoom in picture</translation>
    </message>
    <message>
        <source>Ctrl+=</source>
        <translation></translation>
    </message>
    <message>
        <source>实际大小(&amp;T)</source>
        <translation>&amp;Actual size</translation>
    </message>
    <message>
        <source>还原图片实际大小</source>
        <translation>Restore the actual size of the picture</translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation></translation>
    </message>
    <message>
        <source>适合宽度(&amp;W)</source>
        <translation>&amp;Fit width</translation>
    </message>
    <message>
        <source>将图片缩放到适合窗口宽度</source>
        <translation>Scale the picture to fit the width of the window</translation>
    </message>
    <message>
        <source>Ctrl+9</source>
        <translation></translation>
    </message>
    <message>
        <source>适合高度(&amp;H)</source>
        <translation>&amp;Fit height</translation>
    </message>
    <message>
        <source>将图片缩放到适合窗口高度</source>
        <translation>Scale the picture to fit the height of the window</translation>
    </message>
    <message>
        <source>Ctrl+8</source>
        <translation></translation>
    </message>
    <message>
        <source>适合窗口(&amp;W)</source>
        <translation>&amp;Fit window</translation>
    </message>
    <message>
        <source>将图片缩放到适合窗口大小</source>
        <translation>Scale the picture to fit the window size</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation></translation>
    </message>
    <message>
        <source>去除背景(&amp;X)</source>
        <translation>&amp;Remove background</translation>
    </message>
    <message>
        <source>一键去背景</source>
        <translation>Remove background with one click</translation>
    </message>
    <message>
        <source>去除背景</source>
        <translation>Remove background</translation>
    </message>
    <message>
        <source>点击去除当前图片背景灰色</source>
        <translation>Click to remove the gray background of the current picture</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation></translation>
    </message>
    <message>
        <source>右转90度(&amp;R)</source>
        <translation>&amp;Turn right 90 degrees</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation></translation>
    </message>
    <message>
        <source>左转90度(&amp;L)</source>
        <translation>&amp;Turn left 90 degrees</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation></translation>
    </message>
    <message>
        <source>旋转180度(&amp;O)</source>
        <translation>&amp;Rotate 180 degrees</translation>
    </message>
    <message>
        <source>高级处理(&amp;A)...</source>
        <translation>&amp;Advanced...</translation>
    </message>
    <message>
        <source>批量处理图片</source>
        <translation>Batch processing of pictures</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation></translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation></translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation></translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation></translation>
    </message>
    <message>
        <source>Ctrl+2</source>
        <translation></translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Ctrl+3</source>
        <translation></translation>
    </message>
    <message>
        <source>Ctrl+4</source>
        <translation></translation>
    </message>
    <message>
        <source>Ctrl+5</source>
        <translation></translation>
    </message>
    <message>
        <source>Ctrl+6</source>
        <translation></translation>
    </message>
    <message>
        <source>添加文本</source>
        <translation>Add text</translation>
    </message>
    <message>
        <source>Ctrl+7</source>
        <translation></translation>
    </message>
    <message>
        <source>修改工具栏</source>
        <translation>Modify toolbar</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation></translation>
    </message>
    <message>
        <source>重置参数(&amp;R)</source>
        <translation>&amp;Reset Parameters</translation>
    </message>
    <message>
        <source>将所有系统参数设为默认值</source>
        <translation>Set all system parameters to default values</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation></translation>
    </message>
    <message>
        <source>反转滚轮</source>
        <translation>Reversing wheel</translation>
    </message>
    <message>
        <source>自动调节参数</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>单击文件列表载入图片</source>
        <translation>Click the file list to load the picture</translation>
    </message>
    <message>
        <source>载入图片前保存已有图片</source>
        <translation>Save on load</translation>
    </message>
    <message>
        <source>支持作者(&amp;P)</source>
        <translation>&amp;Support Author</translation>
    </message>
    <message>
        <source>资助支持作者</source>
        <translation>Grant support for authors</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation></translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>关于本工具</source>
        <translation>About mvTavik</translation>
    </message>
    <message>
        <source>Ctrl+A</source>
        <translation></translation>
    </message>
</context>
</TS>
