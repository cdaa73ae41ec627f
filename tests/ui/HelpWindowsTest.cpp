// What the rules, author and information windows share: created hidden without a native
// window, without controls until their first showing, fixed client size and title,
// application-modal while shown, Escape and Enter leave them open, and a later showing puts
// them where they were closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <ostream>

#include "tests/support/CaseName.h"
#include "tests/support/SecondaryWindowSupport.h"
#include "ui/About.h"
#include "ui/Info.h"
#include "ui/Regeln.h"

namespace varudov {
namespace {

using test::WhileShownModally;

struct HelpWindow {
  const char* name;
  std::function<std::unique_ptr<TForm>()> create;
  QString title;
  QSize clientSize;
};

void PrintTo(const HelpWindow& window, std::ostream* out) {
  *out << window.name;
}

const HelpWindow kWindows[] = {
    {"TRegelnBox", [] { return std::make_unique<TRegelnBox>(); }, "Regeln", {417, 293}},
    {"TAutor", [] { return std::make_unique<TAutor>(); }, "Der Autor", {183, 185}},
    {"TInfoBox", [] { return std::make_unique<TInfoBox>(); }, "Über das Programm", {402, 229}},
};

class HelpWindowsTest : public ::testing::TestWithParam<HelpWindow> {
 protected:
  std::unique_ptr<TForm> window_ = GetParam().create();
};

TEST_P(HelpWindowsTest, IsCreatedHiddenAsATopLevelWindowWithoutANativeOne) {
  EXPECT_TRUE(window_->isWindow());
  EXPECT_EQ(window_->parentWidget(), nullptr);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(window_->testAttribute(Qt::WA_WState_Created)) << "native window made too early";
  EXPECT_EQ(window_->windowTitle(), GetParam().title);
  EXPECT_EQ(window_->size(), GetParam().clientSize);
  EXPECT_EQ(window_->palette().color(window_->backgroundRole()), QColor(0, 128, 0));
}

TEST_P(HelpWindowsTest, BuildsItsControlsAtTheFirstShowingAndKeepsThem) {
  EXPECT_FALSE(window_->ControlsBuilt());
  EXPECT_TRUE(window_->findChildren<QWidget*>().isEmpty()) << "controls made before showing";

  QList<QWidget*> firstControls;
  EXPECT_TRUE(WhileShownModally(*window_, [&] {
    EXPECT_TRUE(window_->ControlsBuilt());
    firstControls = window_->findChildren<QWidget*>();
    EXPECT_FALSE(firstControls.isEmpty());
    for (const QWidget* control : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
    }
  }));
  EXPECT_TRUE(WhileShownModally(*window_, [&] {
    EXPECT_EQ(window_->findChildren<QWidget*>(), firstControls) << "built once more";
  }));
}

TEST_P(HelpWindowsTest, IsApplicationModalAndStaysOpenOnEscapeAndEnter) {
  EXPECT_TRUE(WhileShownModally(*window_, [&] {
    EXPECT_EQ(window_->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window_->size(), GetParam().clientSize);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
      test::TypeKey(window_.get(), key);
      EXPECT_TRUE(window_->isVisible()) << "closed by key " << key;
      EXPECT_EQ(QApplication::activeModalWidget(), window_.get());
    }
  }));
  EXPECT_FALSE(window_->isVisible());
}

TEST_P(HelpWindowsTest, ReopensWhereItWasClosed) {
  const QPoint movedTo(123, 77);
  EXPECT_TRUE(WhileShownModally(*window_, [&] { window_->move(movedTo); }));
  EXPECT_TRUE(WhileShownModally(*window_, [&] { EXPECT_EQ(window_->pos(), movedTo); }));
}

INSTANTIATE_TEST_SUITE_P(AllThree, HelpWindowsTest, ::testing::ValuesIn(kWindows),
                         test::CaseName());

}  // namespace
}  // namespace varudov
