/*
 * Draws the hard-key pictures at run time from a key name and stores the name on the button, so
 * code can later read which picture it shows. A key splits at its last underscore into a base,
 * looked up in a fixed label table, and a kind, "y" or "b". Any other key yields a null pixmap.
 */
#include "frontpanel/ButtonImage.h"

#include <QAbstractButton>
#include <QHash>
#include <QPainter>

namespace {
const QHash<QString, QString>& keyLabels()
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("freq"), QStringLiteral("FREQ")},     {QStringLiteral("span"), QStringLiteral("SPAN")},
        {QStringLiteral("ampl"), QStringLiteral("AMPT")},     {QStringLiteral("band"), QStringLiteral("BW")},
        {QStringLiteral("sweep"), QStringLiteral("SWEEP")},   {QStringLiteral("trace"), QStringLiteral("TRACE")},
        {QStringLiteral("meas"), QStringLiteral("MEAS")},     {QStringLiteral("track"), QStringLiteral("TRACK\nGEN")},
        {QStringLiteral("marker"), QStringLiteral("MARKER")},
    };
    return labels;
}
}  // namespace

QPixmap ButtonImage(const QString& key)
{
    const int cut = key.lastIndexOf(QLatin1Char('_'));
    if (cut < 0)
        return QPixmap();
    const QString base = key.left(cut);
    const QString kind = key.mid(cut + 1);
    const auto label = keyLabels().constFind(base);
    if (label == keyLabels().constEnd() || (kind != QLatin1String("y") && kind != QLatin1String("b")))
        return QPixmap();
    const bool highlighted = kind == QLatin1String("b");
    QPixmap pm(72, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The "b" kind gets a blue face with white text and "y" a yellow face with black text. The
    // border is the face colour darkened.
    const QColor face = highlighted ? QColor(40, 110, 210) : QColor(232, 206, 70);
    p.setPen(QPen(face.darker(160), 1.5));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1, 1, 70, 38), 6, 6);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(highlighted ? Qt::white : Qt::black);
    // The label is centred on the whole 72 by 40 picture, so "TRACK\nGEN" shows as two lines.
    p.drawText(QRect(0, 0, 72, 40), Qt::AlignCenter, label.value());
    return pm;
}

void setButtonPicture(QAbstractButton* button, const QString& key)
{
    const QPixmap pm = ButtonImage(key);
    button->setIcon(pm);
    button->setIconSize(pm.size());
    // The key is stored even when it names no picture, so buttonPicture returns whatever name was
    // asked for.
    button->setProperty("pcPicture", key);
}

QString buttonPicture(const QAbstractButton* button) { return button->property("pcPicture").toString(); }
