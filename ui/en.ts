<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>Morvane-试卷背景清除工具(mvTavik)</source>
        <translation>Morvane-mvTavik</translation>
    </message>
</context>
</TS>
