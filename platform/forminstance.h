#pragma once
// The one instance of a window class, created hidden on first use and
// destroyed with the application object (before it, as widgets must be):
//
//     WaterfallForm& waterfallForm() { return platform::FormInstance<WaterfallForm>::get(); }
//
// A form's destructor calls forget(this), so a form deleted early is
// created afresh on its next use. A QApplication must exist. GUI thread only.
#include <QCoreApplication>

namespace platform {

template <class F>
class FormInstance {
public:
    static F& get()
    {
        if (!slot()) {
            static bool routineAdded = false;
            slot() = new F;
            if (!routineAdded) {
                qAddPostRoutine(&FormInstance::destroy);
                routineAdded = true;
            }
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }
    static void forget(const F* form)
    {
        if (slot() == form)
            slot() = nullptr;
    }
    static void destroy()
    {
        F* form = slot();
        slot() = nullptr;
        delete form;
    }

private:
    static F*& slot()
    {
        static F* instance = nullptr;
        return instance;
    }
};

}  // namespace platform
