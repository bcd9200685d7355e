// What Windows shows of pelko.exe and pelko-texts.exe: the version information of
// Properties > Details (product Pelko, the project's version, a Japanese description)
// and the icon of the file, at each size Explorer asks for.
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <windows.h>

#include <string>
#include <vector>

namespace {

QString ProgramPath(const QString& name)
{
    // The programs are expected in the folder of the running test. The path gets backslashes
    // because it goes straight to Windows calls.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/' + name);
}

// A string of a file's version information (Japanese, Unicode); empty when it has none.
QString VersionString(const std::vector<char>& info, const wchar_t* name)
{
    // The block's name is the language and the code page in hexadecimal: 0411 is Japanese, 04B0 is
    // 1200, UTF-16.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (info.empty() || !VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return QString();
    // The length counts the terminating null, so "Pelko" comes back as 6 and 5 characters are
    // taken. The value points into info; the QString is a copy and may outlive it.
    return QString::fromWCharArray(static_cast<const wchar_t*>(value), int(length) - 1);
}

// Returns the whole version block, or an empty vector when the size can't be had or the read
// fails. Callers test for empty instead of getting an error code.
std::vector<char> VersionInfo(const QString& file)
{
    const std::wstring path = file.toStdWString();
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data()))
        info.clear();
    return info;
}

}  // namespace

class TestExeResources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionInformation_data();
    void versionInformation();
    void fileIcon();
};

void TestExeResources::versionInformation_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("description");
    // Program names stand without ".exe"; the test adds it for the path and for OriginalFilename.
    QTest::newRow("pelko.exe") << "pelko" << u"Pelko：CAD 図面の一行文字をまとめて編集するツール"_qs;
    QTest::newRow("pelko-texts.exe") << "pelko-texts" << u"Pelko：DXF 図面の TEXT を一覧・一括変更するコマンド"_qs;
}

void TestExeResources::versionInformation()
{
    QFETCH(QString, program);
    QFETCH(QString, description);
    const std::vector<char> info = VersionInfo(ProgramPath(program + ".exe"));
    QVERIFY(!info.empty());
    QCOMPARE(VersionString(info, L"ProductName"), QStringLiteral("Pelko"));
    QCOMPARE(VersionString(info, L"ProductVersion"), QStringLiteral(PELKO_VERSION));
    QCOMPARE(VersionString(info, L"FileVersion"), QStringLiteral(PELKO_VERSION));
    QCOMPARE(VersionString(info, L"FileDescription"), description);
    QCOMPARE(VersionString(info, L"OriginalFilename"), program + ".exe");
    // Points into info, which must stay alive while the fields are read.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const QStringList parts = QStringLiteral(PELKO_VERSION).split(u'.');
    // The numeric version is packed in 16-bit halves: 1.2.3 is 0x00010002 in the upper DWORD and 3
    // in the high half of the lower one. The fourth number, the low half, is not compared.
    QCOMPARE(QStringLiteral("%1.%2.%3")
                 .arg(HIWORD(fixed->dwFileVersionMS))
                 .arg(LOWORD(fixed->dwFileVersionMS))
                 .arg(HIWORD(fixed->dwFileVersionLS)),
             parts.join(u'.'));
    QCOMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
}

void TestExeResources::fileIcon()
{
    const std::wstring path = ProgramPath("pelko.exe").toStdWString();
    // Index -1 with no arrays extracts nothing and returns the number of icons in the file, which
    // must be exactly one.
    QCOMPARE(ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0), 1u);
    // Mapped for its resources only: the program's code is not run and its imports are not loaded.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    QVERIFY(module);
    for (int size : {16, 32, 48, 256}) {
        // Loaded without LR_SHARED, so each handle belongs to the test and is destroyed at the end
        // of its pass.
        HICON icon = HICON(LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        QVERIFY2(icon, qPrintable(QStringLiteral("%1 pixels").arg(size)));
        ICONINFO parts{};
        // GetIconInfo creates new colour and mask bitmaps that the caller owns. DestroyIcon
        // doesn't free them, hence the two DeleteObject calls below.
        QVERIFY(GetIconInfo(icon, &parts));
        BITMAP colour{};
        GetObjectW(parts.hbmColor, sizeof colour, &colour);
        QCOMPARE(int(colour.bmWidth), size);
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(module);
}

QTEST_GUILESS_MAIN(TestExeResources)
#include "tst_exeresources.moc"
