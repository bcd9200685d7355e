/*
 * Keeps the line where the open section, block and application group began, 0 meaning none is
 * open, and throws a DxfError as soon as a record or tag contradicts them. Each check rests on
 * what came before, so records and tags have to arrive in file order. Sections and blocks stay
 * open across records; the rest of the state lasts for one record.
 */
#include "dxfstructure.h"

#include "dxferror.h"
#include "dxftag.h"

namespace cad {

void DxfStructure::refuse(int line, const QString& message) const
{
    throw DxfError(fileName_, line, message);
}

void DxfStructure::record(QByteArrayView type, int line)
{
    // A group cannot reach into the next record. Since refuse() throws, groupLine_ is 0 past this
    // check and needs no reset with the flags below.
    if (groupLine_)
        refuse(groupLine_,
               QStringLiteral("アプリケーション グループ「%1」が 102「}」で閉じられていません。")
                   .arg(excerpt(groupName_)));
    text_ = type == "TEXT";
    extendedData_ = false;
    subclassData_ = false;
    stringLine_ = 0;
    if (type == "SECTION") {
        if (sectionLine_)
            refuse(
                line,
                QStringLiteral("%1 行目からのセクションが ENDSEC で閉じられないうちに、次の SECTION が始まっています。")
                    .arg(sectionLine_));
        sectionLine_ = line;
    } else if (type == "ENDSEC") {
        if (!sectionLine_)
            refuse(line, QStringLiteral("ENDSEC の前に SECTION がありません。"));
        if (blockLine_)
            refuse(line,
                   QStringLiteral("%1 行目からのブロックが ENDBLK で閉じられないうちに、セクションが終わっています。")
                       .arg(blockLine_));
        sectionLine_ = 0;
    } else if (type == "EOF") {
        if (sectionLine_)
            refuse(line,
                   QStringLiteral("%1 行目からのセクションが ENDSEC で閉じられないうちに、ファイルが終わっています。")
                       .arg(sectionLine_));
    } else if (type == "BLOCK") {
        if (blockLine_)
            refuse(line,
                   QStringLiteral("%1 行目からのブロックが ENDBLK で閉じられないうちに、次の BLOCK が始まっています。")
                       .arg(blockLine_));
        blockLine_ = line;
    } else if (type == "ENDBLK") {
        if (!blockLine_)
            refuse(line, QStringLiteral("ENDBLK の前に BLOCK がありません。"));
        blockLine_ = 0;
    }
}

void DxfStructure::nestingTag(int code, QByteArrayView value, int line)
{
    if (extendedData_)
        return;  // 1002 braces there, and strings of any number
    if (code == 1001) {
        extendedData_ = true;
    } else if (code == 100 && !groupLine_) {
        // A 100 inside an open group does not count as a marker, or the 102 "}" that closes the
        // group would be taken for data.
        subclassData_ = true;
    } else if (code == 102 && !subclassData_) {
        const QByteArrayView text = trimBlanks(value);
        if (text.startsWith('{')) {
            if (groupLine_)
                refuse(groupLine_,
                       QStringLiteral("アプリケーション グループ「%1」が 102「}」で閉じられていません。")
                           .arg(excerpt(groupName_)));
            groupLine_ = line;
            groupName_ = text;
        } else if (text == "}") {
            groupLine_ = 0;
        }
    } else if (code == 1 && text_ && !groupLine_) {
        if (stringLine_)
            refuse(
                line,
                QStringLiteral("TEXT に文字列（グループ 1）が 2 つあります。1 つ目は %1 行目です。").arg(stringLine_));
        stringLine_ = line;
    }
}

}  // namespace cad
