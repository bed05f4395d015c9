// Writes the help compiler's project for PanelcastHelp.chm into a staging
// folder: the pages and stylesheet copied from the source folder, the index
// gathered from the pages' keywords, and the context map ([ALIAS] and [MAP])
// built from the programs' one table of context ids. A page states the ids
// it answers in <meta name="help-context" content="1113">; the build stops
// when an id of the table has no page or two, or a page names an id that the
// table does not know, so the map can never drift from the programs.
//
// Usage: helpproject <source folder> <staging folder>
#include "services/HelpContextIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr char kProject[] = "PanelcastHelp.hhp";
constexpr char kContents[] = "Contents.hhc";
constexpr char kIndex[] = "Index.hhk";
constexpr char kDefaultPage[] = "welcome.html";
// See contextPath().
constexpr char kContextLink[] = "ctx";

struct Page {
    QString file;
    QString title;
    QList<qint32> ids;
    QStringList keywords;
    QStringList links;  // files of the help that the page refers to
};

void fail(const QString& message)
{
    std::fprintf(stderr, "helpproject: %s\n", qPrintable(message));
    std::exit(1);
}

QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    return QString::fromUtf8(f.readAll());
}

void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        fail(QStringLiteral("cannot write ") + path);
}

QString metaContent(const QString& html, const QString& name)
{
    const QRegularExpression re(QStringLiteral("<meta\\s+name=\"%1\"\\s+content=\"([^\"]*)\"").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(html).captured(1);
}

Page readPage(const QString& folder, const QString& file)
{
    const QString html = readText(QDir(folder).filePath(file));
    Page p;
    p.file = file;
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption);
    p.title = title.match(html).captured(1).trimmed();
    if (p.title.isEmpty())
        fail(file + QStringLiteral(" has no title"));
    for (const QString& id : metaContent(html, QStringLiteral("help-context")).split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        p.ids << id.toInt(&ok);
        if (!ok)
            fail(file + QStringLiteral(": context id \"") + id + QStringLiteral("\" is no number"));
    }
    for (const QString& k : metaContent(html, QStringLiteral("keywords")).split(u';', Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty())
            p.keywords << k.trimmed();
    // Addresses with a scheme lead out of the file; an anchor alone stays on the page.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)[^\"]*\""));
    for (auto it = link.globalMatch(html); it.hasNext();)
        p.links << it.next().captured(1);
    return p;
}

// The page for each context id of the table, checked both ways.
std::map<qint32, QString> contextPages(const QList<Page>& pages)
{
    QSet<qint32> known;
    for (const HelpContextIds::Row& row : HelpContextIds::Table())
        known.insert(row.id);
    std::map<qint32, QString> map;
    for (const Page& p : pages)
        for (qint32 id : p.ids) {
            if (!known.contains(id))
                fail(p.file + QStringLiteral(" answers context id %1, which no window uses").arg(id));
            if (map.count(id))
                fail(QStringLiteral("context id %1 is answered by %2 and %3").arg(id).arg(map[id], p.file));
            map[id] = p.file;
        }
    for (qint32 id : known)
        if (!map.count(id))
            fail(QStringLiteral("no page answers context id %1").arg(id));
    return map;
}

// The help compiler stores a context's page as the project folder's absolute
// path joined to the page's name, while the page itself sits at the root of
// the file. The viewer joins the stored text to the root and removes "..",
// but only as text. So each context names its page through a link that lies
// one level below the project folder and leads as many levels down as the
// project folder's depth plus one: as text, the ".." steps climb from the
// project folder to the root; on disk, they climb from the link's target
// back to the project folder, where the compiler finds the page.
QString contextPath(const QString& stage, const QString& page)
{
    const int depth = QDir::cleanPath(stage).split(u'/', Qt::SkipEmptyParts).size();
    return QString::fromLatin1(kContextLink) + QStringLiteral("/..").repeated(depth + 1) + u'/' + page;
}

void makeContextLink(const QString& stage)
{
    const int depth = QDir::cleanPath(stage).split(u'/', Qt::SkipEmptyParts).size();
    const QString target = QStringList(depth + 1, QStringLiteral("d")).join(u'/');
    QDir dir(stage);
    dir.remove(QString::fromLatin1(kContextLink));
    if (!dir.mkpath(target) || !QFile::link(target, dir.filePath(QString::fromLatin1(kContextLink))))
        fail(QStringLiteral("cannot make the context link in ") + stage);
}

QString sitemapEntry(const QString& name, const QString& local)
{
    return QStringLiteral("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"%1\">"
                          "<param name=\"Local\" value=\"%2\"></object>\n")
        .arg(name.toHtmlEscaped(), local);
}

// Keywords in alphabetical order; one that several pages share names the
// page after it.
QString indexFile(const QList<Page>& pages)
{
    QMap<QString, QList<const Page*>> entries;
    for (const Page& p : pages)
        for (const QString& k : p.keywords)
            entries[k.toLower() + u'\n' + k] << &p;
    QString out = QStringLiteral("<html><body>\n<ul>\n");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString keyword = it.key().section(u'\n', 1);
        for (const Page* p : it.value())
            out += sitemapEntry(it.value().size() > 1 ? keyword + QStringLiteral(" - ") + p->title : keyword, p->file);
    }
    return out + QStringLiteral("</ul>\n</body></html>\n");
}

void checkLinks(const QList<Page>& pages, const QDir& source)
{
    for (const Page& p : pages)
        for (const QString& target : p.links)
            if (!source.exists(target))
                fail(p.file + QStringLiteral(" refers to the missing file ") + target);
}

void checkContents(const QString& contents, const QList<Page>& pages)
{
    static const QRegularExpression local(QStringLiteral("name=\"Local\"\\s+value=\"([^\"]+)\""));
    QSet<QString> listed;
    for (auto it = local.globalMatch(contents); it.hasNext();)
        listed.insert(it.next().captured(1));
    QSet<QString> files;
    for (const Page& p : pages)
        files.insert(p.file);
    for (const QString& f : listed)
        if (!files.contains(f))
            fail(QStringLiteral("the table of contents names a missing page ") + f);
    for (const Page& p : pages)
        if (!listed.contains(p.file))
            fail(QStringLiteral("the table of contents leaves out ") + p.file);
}

QString projectFile(const QString& stage, const QList<Page>& pages, const QStringList& others,
                    const std::map<qint32, QString>& map)
{
    QString out;
    QTextStream s(&out);
    s << "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=PanelcastHelp.chm\n"
      << "Contents file=" << kContents << "\nIndex file=" << kIndex << "\nDefault topic=" << kDefaultPage
      << "\nDisplay compile progress=No\nLanguage=0x409 English (United States)\n"
      << "Title=Panelcast and Echobench Help\n\n[FILES]\n";
    for (const Page& p : pages)
        s << p.file << '\n';
    for (const QString& f : others)
        s << f << '\n';
    for (const auto& [id, page] : map)
        s << contextPath(stage, page) << '\n';
    s << "\n[ALIAS]\n";
    for (const auto& [id, page] : map)
        s << "IDH_" << id << '=' << contextPath(stage, page) << '\n';
    s << "\n[MAP]\n";
    for (const auto& [id, page] : map)
        s << "#define IDH_" << id << ' ' << id << '\n';
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        fail(QStringLiteral("usage: helpproject <source folder> <staging folder>"));
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString stage = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    if (!QDir().mkpath(stage))
        fail(QStringLiteral("cannot make ") + stage);

    const QDir src(source);
    QList<Page> pages;
    for (const QString& f : src.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        pages << readPage(source, f);
    if (!src.exists(QString::fromLatin1(kDefaultPage)))
        fail(QStringLiteral("the start page is missing"));
    const QStringList others = src.entryList({QStringLiteral("*.css"), QStringLiteral("*.png")}, QDir::Files, QDir::Name);

    const std::map<qint32, QString> map = contextPages(pages);
    const QString contents = readText(src.filePath(QString::fromLatin1(kContents)));
    checkContents(contents, pages);
    checkLinks(pages, src);

    const QDir out(stage);
    for (const QString& f : src.entryList({QStringLiteral("*.html"), QStringLiteral("*.css"), QStringLiteral("*.png")},
                                          QDir::Files)) {
        QFile::remove(out.filePath(f));
        if (!QFile::copy(src.filePath(f), out.filePath(f)))
            fail(QStringLiteral("cannot copy ") + f);
    }
    writeText(out.filePath(QString::fromLatin1(kContents)), contents);
    writeText(out.filePath(QString::fromLatin1(kIndex)), indexFile(pages));
    makeContextLink(stage);
    writeText(out.filePath(QString::fromLatin1(kProject)), projectFile(stage, pages, others, map));
    return 0;
}
