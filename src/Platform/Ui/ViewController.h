#pragma once

#include "Platform/Ui/InterfaceStyle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vimble {

class NavigationController;
class NavigationItem;
class PresentationWindow;

enum class ModalPresentationStyle {
    /// A page sheet, or sized to content for controllers that prefer it (alerts).
    automatic,
    /// Covers the presenting window; the presenting screen disappears.
    fullScreen,
    /// Covers the presenting window; the presenting screen stays where it is.
    overFullScreen,
    overCurrentContext,
    pageSheet,
    /// Sized to its content and centred over the presenting window.
    formSheet,
};

/// One screen: a lazily loaded view with its life cycle, its navigation item, its place in a
/// container and its modal presentations. Screens are owned through `std::shared_ptr`; the
/// containers and presentations that show them hold them strongly and are held back weakly.
class ViewController : public QObject, public std::enable_shared_from_this<ViewController> {
    Q_OBJECT

public:
    using Completion = std::function<void()>;
    /// Builds the view of a layout for `owner`; the default reads ":/vimble/Layouts/<name>.ui".
    using NibLoader = std::function<QWidget*(const QString& nibName, ViewController& owner)>;

    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    /// With a layout name the view comes from that layout; without one `loadView` builds it.
    explicit ViewController(QString nibName = {});
    ~ViewController() override;

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    /// The view, loaded (and `viewDidLoad` run) on first use.
    QWidget* view();
    QWidget* viewIfLoaded() const;
    bool isViewLoaded() const { return !view_.isNull(); }
    const QString& nibName() const { return nibName_; }

    /// The named descendant of the view; nullptr when the layout has none of that type.
    template <class T>
    T* outlet(const QString& name)
    {
        QObject* root = viewObject();
        return root ? root->findChild<T*>(name) : nullptr;
    }

    static void setNibLoader(NibLoader loader);
    static NibLoader defaultNibLoader();
    /// The controller whose view `widget` is, if any.
    static ViewController* owning(const QWidget* widget);

    NavigationItem& navigationItem();
    QString title() const;
    void setTitle(const QString& title);

    UserInterfaceStyle overrideUserInterfaceStyle() const { return interfaceStyle_; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style);

    // Containment.
    ViewController* parentViewController() const { return parent_; }
    /// The screens this one contains, in the container's order.
    virtual QList<ViewController*> children() const { return {}; }
    /// The nearest navigation container above this screen; nullptr once it is gone.
    NavigationController* navigationController() const;

    // Modal presentation.
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    /// Opens `viewController` in a window-modal window over this screen's window. The screen at
    /// the top of this one's containers presents; one that already presents refuses, but for a
    /// controller that waits its turn: it opens once what is shown closes, unless it repeats one
    /// shown or waiting, when it is dropped. The completion is posted once the window shows.
    void present(std::shared_ptr<ViewController> viewController, bool animated, Completion completion = {});
    /// Closes what this screen presents, or this screen when it presents nothing, together with
    /// everything presented above, top first. The completion is posted afterwards.
    void dismiss(bool animated, Completion completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    /// The window this screen's presentation opened; nullptr when it was not presented.
    QWidget* presentationWindow() const;

    /// Whether a presentation that finds the presenter busy waits until it is free instead of
    /// being refused; a notice, such as an alert, does.
    virtual bool waitsForItsTurn() const { return false; }
    /// Whether showing this after `other` would only repeat it.
    virtual bool repeats(const ViewController& other) const { return false; }

    // Keys of the presentation window that no control took.
    /// Escape: what cancels this screen, if anything; true when handled.
    virtual bool escapePressed() { return false; }
    /// Enter: this screen's default action, if it has one; true when handled.
    virtual bool returnPressed() { return false; }

    // Appearance.
    AppearanceState appearanceState() const { return appearance_; }
    /// Runs will-appear or will-disappear when the state changes, then for the shown children.
    void beginAppearanceTransition(bool appearing, bool animated);
    /// Runs the matching did-appear or did-disappear.
    void endAppearanceTransition();

protected:
    /// Builds the view; the default loads the layout named at construction, or an empty widget.
    virtual void loadView();
    /// Installs the view; an unowned view (a host's window) is never deleted here.
    void setView(QWidget* view, bool owned = true);

    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }

    /// Containers record themselves as their children's parent.
    static void setParentViewController(ViewController& child, ViewController* parent);
    /// `screen` is covered by another screen of its stack while `control` has the focus there
    /// (the control or list that opened the other one): `control` gets it back when `screen`
    /// shows again, as a window gives it back to its focus widget.
    static void setFocusOnReturn(ViewController& screen, QWidget* control);
    /// Gives the focus to the control the screen starts with as it appears, unless it goes back
    /// where it was when another screen covered this one; the default leaves it where it is.
    virtual void focusFirstControl() { }

    /// The children that appear and disappear with this screen.
    virtual QList<ViewController*> appearanceChildren() const;
    /// Whether a presentation sizes its window to the view instead of covering the presenter.
    virtual bool presentsSizedToContent() const;
    /// The window manager asked to close the presentation window; the default dismisses.
    virtual void windowCloseRequested();

private:
    friend class PresentationWindow;

    QObject* viewObject();
    /// After `viewDidAppear`: the focus back where it was, else to the first control.
    void takeFocus();
    ViewController* presentationRoot();
    const ViewController* presentationRoot() const;
    void closePresentation(bool animated);
    /// Opens the next presentation that waits for this screen to be free, on a later turn.
    void presentNextWaiting();

    QString nibName_;
    QPointer<QWidget> view_;
    bool ownsView_ = true;
    std::unique_ptr<NavigationItem> navigationItem_;
    UserInterfaceStyle interfaceStyle_ = UserInterfaceStyle::unspecified;

    QPointer<ViewController> parent_;

    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::automatic;
    std::shared_ptr<ViewController> presented_;
    QPointer<ViewController> presenting_;
    QPointer<PresentationWindow> window_;
    struct Waiting {
        std::shared_ptr<ViewController> viewController;
        bool animated = false;
        Completion completion;
    };
    /// What waits for this screen to stop presenting, oldest first.
    std::vector<Waiting> waiting_;

    AppearanceState appearance_ = AppearanceState::disappeared;
    bool appearanceAnimated_ = false;
    QPointer<QWidget> focusOnReturn_;
};

} // namespace vimble
