#pragma once
// Answers F1 on the controls it watches, whatever the modifiers, by calling
// the window's help handler once per press (held keys repeat; each repeat
// would start another viewer). Other keys pass on untouched. GUI thread only.
#include <QObject>
#include <functional>

class QWidget;

class HelpKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HelpKeyFilter(std::function<void()> onHelp, QObject* parent = nullptr);
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onHelp;
};
