#pragma once
// The menus of the soft-key panel as data: for each menu id the five columns
// (frame caption, value box or choice list with its entries, locks and the
// soft key's layout mark), the eight hard keys with their pictures and the
// soft-key captions their handlers set. Two-line captions join their lines
// with CR LF. Free functions, no window needed; any thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

namespace MenuLayouts {

// What a column holds under its frame.
enum class Content { Box, List, Hidden };
// What the layout itself does to the column's soft key (beside the captions
// and visibility that the opening handler sets).
enum class KeyMark { None, Face, Green, Hidden, Disabled };

struct Column {
    Content content = Content::Hidden;
    QString frame;  // frame caption; empty for a hidden column
    bool locked = false;  // box read-only or list locked
    QStringList entries;  // list entries in order
    KeyMark key = KeyMark::None;
};

using Layout = std::array<Column, 5>;

// The layout of a menu id, nullptr for 0, MEAS_TRD, MEAS_LLINES and any
// other value (those get the panel's reset only).
const Layout* layoutFor(qint16 menuId);

// The eight hard keys in the front panel's order: the menu they open, the
// base of their picture names ("<base>_y" at rest, "<base>_b" while their
// menu is open), the menu name their fill uses and the soft-key captions
// they set (an empty caption: the key is hidden; "-": not touched).
struct HardKey {
    qint16 menuId;
    QString picture;
    QString fillName;
    std::array<QString, 5> captions;
};
const QList<HardKey>& hardKeys();
const HardKey* hardKeyFor(qint16 menuId);

// Caption marker: the handler leaves the key as it is.
inline const QString kUntouched = QStringLiteral("-");

}  // namespace MenuLayouts
