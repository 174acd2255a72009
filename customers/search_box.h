#pragma once

#include <QLineEdit>

#include <functional>

// The search box of the customer and contact browses: at most 26 characters of any kind, kept
// as typed. Its user events run the handlers the window sets: ue_key on every key press (the
// keyboard's auto-repeat included), digitando on every key release (auto-repeat excluded, so a
// held key counts once), and modified when a changed text is confirmed with Enter or by leaving
// the box. keys and tab are declared and do nothing.
class SearchBox : public QLineEdit
{
    Q_OBJECT
public:
    SearchBox(QWidget *parent, const QString &name);

    std::function<void(int key)> onKeyDown;
    std::function<void(int key)> onKeyUp;
    std::function<void()> onModified;

    Q_INVOKABLE long ue_key(int key, unsigned keyflags);
    Q_INVOKABLE long digitando(int key, unsigned keyflags);
    Q_INVOKABLE long keys(int key, unsigned keyflags);
    Q_INVOKABLE long tab(int key, unsigned keyflags);

    // Empties the box from code: no search follows until the user types again.
    void clearQuietly();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool m_changed = false;
};
