#pragma once
// The nesting a DXF file must keep, checked while it is read: every SECTION closed by
// ENDSEC before the next one or the end of the file, every BLOCK by ENDBLK within its
// section, every application group (102 {NAME) by 102 } within its record, and one
// string (group 1) per TEXT. Application groups stand only before a record's first
// subclass marker (100); a 102 after it is data, as in AutoCAD's XRECORDs. A file that
// breaks the nesting would be misread or saved broken, so it is refused with the line
// where the fault shows.

#include <QByteArrayView>
#include <QString>

namespace cad {

class DxfStructure {
public:
    explicit DxfStructure(const QString& fileName) : fileName_(fileName) { }

    // At the 0 tag of every record, `line` being the line of its group code. Throw DxfError.
    void record(QByteArrayView type, int line);
    // Only markers, application groups, extended data and strings bear on the nesting;
    // the other tags, most of a file, pass here without a call.
    void tag(int code, QByteArrayView value, int line)
    {
        if (code == 1 || code == 100 || code == 102 || code == 1001)
            nestingTag(code, value, line);
    }

private:
    void nestingTag(int code, QByteArrayView value, int line);
    [[noreturn]] void refuse(int line, const QString& message) const;

    const QString& fileName_;
    int sectionLine_ = 0;  ///< of the open SECTION; 0 outside one
    int blockLine_ = 0;    ///< of the open BLOCK
    int groupLine_ = 0;    ///< of the open application group of the current record
    QByteArrayView groupName_;
    int stringLine_ = 0;  ///< of the string of the current TEXT
    bool text_ = false;
    bool extendedData_ = false;
    bool subclassData_ = false;  ///< past the record's first subclass marker
};

}  // namespace cad
