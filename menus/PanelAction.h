#pragma once
// Keeps the panel's own state (mode, open menu, layout) from changing under
// a running panel action. A panel action is a soft-key or Enter dispatch, or
// a hard key with its fill; its exchanges pump events, so a second key, Enter,
// pick or hard key could otherwise run inside its waits. An action records
// the pump depth at its start; a user event that arrives through one of its
// waits (a deeper pump) is refused after its own refusals, quietly. Calls
// from code run at the action's own depth and pass. The wire itself is
// guarded by the protocol layer's one-exchange rule. GUI thread only.
namespace PanelAction {

// True when a panel action runs and this event arrived inside one of its
// waits.
bool nestedUserEvent();

// Marks a panel action for its life; an inner scope (a call from code within
// the action) changes nothing.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool m_outer = false;
};

}  // namespace PanelAction
