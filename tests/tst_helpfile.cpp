// The built help file read back as the viewer reads it: every context id of
// the programs' table leads, through the file's own context map, to a page
// inside the file whose title is that of the source page written for the id;
// the map holds no other id; the table of contents and the index lead to
// pages that exist; and the file lies where both programs look for it.
#include "platform/programfolder.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QString binDir() { return qEnvironmentVariable("PANELCAST_BIN_DIR"); }
QString helpFile() { return QDir(binDir()).filePath(QStringLiteral("PanelcastHelp.chm")); }
QString pagesDir() { return qEnvironmentVariable("PANELCAST_SOURCE_DIR") + QStringLiteral("/help/pages"); }

QString titleOf(const QByteArray& html)
{
    static const QRegularExpression re(QStringLiteral("<title>([^<]*)</title>"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(QString::fromUtf8(html)).captured(1).trimmed();
}

// The viewer joins a stored page name to the root and drops "." and ".."
// as text, never climbing above the root.
QString viewerPath(const QString& stored)
{
    QStringList parts;
    for (const QString& p : stored.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != u".") {
            parts << p;
        }
    }
    return u'/' + parts.join(u'/');
}

QList<qint32> tableIds()
{
    QList<qint32> ids;
    for (const HelpContextIds::Row& row : HelpContextIds::Table())
        if (!ids.contains(row.id))
            ids << row.id;
    return ids;
}

}  // namespace

class HelpFileTest : public QObject {
    Q_OBJECT

    QString m_reader;
    QTemporaryDir m_out;

    // One file out of the help file; empty when it is not there.
    QByteArray extract(const QString& name)
    {
        const QString target = m_out.filePath(QStringLiteral("extracted"));
        QFile::remove(target);
        QProcess p;
        p.start(m_reader, {QStringLiteral("extract"), helpFile(), name, target});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return {};
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The context map: ids with the page names stored for them.
    QMap<qint32, QString> contextMap()
    {
        const QByteArray ids = extract(QStringLiteral("/#IVB"));
        const QByteArray strings = extract(QStringLiteral("/#STRINGS"));
        QMap<qint32, QString> map;
        for (qsizetype at = 4; at + 8 <= ids.size(); at += 8) {
            const auto id = qFromLittleEndian<qint32>(ids.constData() + at);
            const auto offset = qFromLittleEndian<quint32>(ids.constData() + at + 4);
            if (offset < quint32(strings.size()))
                map.insert(id, QString::fromUtf8(strings.constData() + offset));
        }
        return map;
    }

    // The source page that states it answers the id.
    QString sourceTitleFor(qint32 id)
    {
        const QRegularExpression meta(QStringLiteral("<meta\\s+name=\"help-context\"\\s+content=\"([^\"]*)\""));
        QStringList titles;
        const QDir dir(pagesDir());
        for (const QString& f : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile file(dir.filePath(f));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray html = file.readAll();
            const QStringList pageIds =
                meta.match(QString::fromUtf8(html)).captured(1).split(u' ', Qt::SkipEmptyParts);
            if (pageIds.contains(QString::number(id)))
                titles << titleOf(html);
        }
        return titles.size() == 1 ? titles.first() : QString();
    }

    QStringList locals(const QByteArray& sitemap)
    {
        static const QRegularExpression re(QStringLiteral("name=\"Local\"\\s+value=\"([^\"]+)\""));
        QStringList out;
        for (auto it = re.globalMatch(QString::fromUtf8(sitemap)); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }

private slots:
    void initTestCase()
    {
#if !PANELCAST_HELP_BUILT
        QSKIP("chmcmd was missing when the build was configured: no help file is built");
#endif
        QVERIFY(QFileInfo(helpFile()).isFile());
        m_reader = QStandardPaths::findExecutable(QStringLiteral("chmls"));
        QVERIFY2(!m_reader.isEmpty(), "chmls (Debian package fp-utils) reads the file back");
        QVERIFY(m_out.isValid());
    }

    void everyContextIdOpensItsPage_data()
    {
        QTest::addColumn<qint32>("id");
        for (qint32 id : tableIds())
            QTest::newRow(QByteArray::number(id).constData()) << id;
    }

    void everyContextIdOpensItsPage()
    {
        QFETCH(qint32, id);
        const QString expected = sourceTitleFor(id);
        QVERIFY2(!expected.isEmpty(), "exactly one source page answers the id");
        const QMap<qint32, QString> map = contextMap();
        QVERIFY(map.contains(id));
        const QByteArray page = extract(viewerPath(map.value(id)));
        QVERIFY2(!page.isEmpty(), qPrintable(viewerPath(map.value(id))));
        QCOMPARE(titleOf(page), expected);
    }

    void theMapHoldsOnlyTheTablesIds()
    {
        const QList<qint32> ids = tableIds();
        const QList<qint32> mapped = contextMap().keys();
        QCOMPARE(QSet<qint32>(mapped.cbegin(), mapped.cend()), QSet<qint32>(ids.cbegin(), ids.cend()));
    }

    void contentsAndIndexLeadToPagesInTheFile()
    {
        const QStringList contents = locals(extract(QStringLiteral("/Contents.hhc")));
        const QStringList index = locals(extract(QStringLiteral("/Index.hhk")));
        QVERIFY(index.size() > contents.size());
        for (const QString& page : contents + index)
            QVERIFY2(!extract(u'/' + page).isEmpty(), qPrintable(page));
        // Every page is reachable from the table of contents.
        const QStringList sources = QDir(pagesDir()).entryList({QStringLiteral("*.html")}, QDir::Files);
        for (const QString& page : sources)
            QVERIFY2(contents.contains(page), qPrintable(page));
    }

    void bothProgramsFindTheFile()
    {
        platform::setProgramFolder(binDir());
        QVERIFY(QFileInfo(HelpFile::PanelcastHelpFile()).isFile());
        platform::setProgramFolder(qEnvironmentVariable("ECHOBENCH_BIN_DIR"));
        QVERIFY(QFileInfo(HelpFile::EchobenchHelpFile()).isFile());
        platform::setProgramFolder(QString());
    }
};

QTEST_GUILESS_MAIN(HelpFileTest)
#include "tst_helpfile.moc"
