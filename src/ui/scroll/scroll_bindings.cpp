/*
 * Registers the scroll views with Lua, so that scripts can set them up, fill them and steer them
 * by name. RegisterUiScroll is the single entry point and runs three helpers, which cover the
 * common view, the two expanding views and the remaining ones. Derived views list just what they
 * add and name View as their base.
 */
#include "engine/lua/binder.h"
#include "ui/scroll/circle_scroll_view.h"
#include "ui/scroll/expand_scroll_view.h"

namespace qx {
namespace {

using View = UICircularScrollView;
using Cell = Handle<SceneObject>;

// Init and ShowList are overloaded, so lambdas pick the version by its parameters; a bare member
// pointer would be ambiguous. In each Init the cell comes last, whatever the number of callbacks
// before it.
void BindCircularScrollView() {
  lua::Enum<e_Direction>("CircularScrollView.e_Direction");
  lua::Module("CircularScrollView.UIUtils").Static("SetActive", &UIUtils::SetActive);
  // The quoted names are what scripts refer to, so renaming a C++ method is harmless to them as
  // long as its string stays.
  lua::Class<View>("CircularScrollView.UICircularScrollView")
      .Method("Init", [](View& view, ScrollCellCallback callBack, Cell cell) { view.Init(callBack, cell); })
      .Method("Init", [](View& view, ScrollCellCallback callBack, ScrollCellCallback onClick,
                         Cell cell) { view.Init(callBack, onClick, cell); })
      .Method("Init", [](View& view, ScrollCellCallback callBack, ScrollCellCallback onClick,
                         ScrollButtonCallback onButtonClick,
                         Cell cell) { view.Init(callBack, onClick, onButtonClick, cell); })
      .Method("ShowList", [](View& view, const std::string& numStr) { view.ShowList(numStr); })
      .Method("ShowList", [](View& view, int num) { view.ShowList(num); })
      .Method("RefreshList", &View::RefreshList)
      .Method("UpdateList", &View::UpdateList)
      .Method("UpdateCell", &View::UpdateCell)
      .Method("UpdateSize", &View::UpdateSize)
      .Method("SetOnItemHideCallBack", &View::SetOnItemHideCallBack)
      .Method("SetOnShowIndexChangeCallBack", &View::SetOnShowIndexChangeCallBack)
      .Method("SlideToLocation", &View::SlideToLocation)
      .Method("SlideToLocationNoTop", &View::SlideToLocationNoTop)
      .Method("ResetSlideToLocation", &View::ResetSlideToLocation)
      .Method("SetDurationSlideSpeed", &View::SetDurationSlideSpeed)
      .Method("ForbidDrag", &View::ForbidDrag)
      .Method("RecoverDragAuto", &View::RecoverDragAuto)
      .Method("RecoverDragForce", &View::RecoverDragForce)
      .Method("SetRowCount", &View::SetRowCount)
      .Method("SetToPageIndex", &View::SetToPageIndex)
      .Method("OnClickCell", &View::OnClickCell)
      .Method("OnClickExpand", &View::OnClickExpand)
      .Method("OnBeginDrag", &View::OnBeginDrag)
      .Method("OnDrag", &View::OnDrag)
      .Method("OnEndDrag", &View::OnEndDrag)
      .Method("DisposeAll", &View::DisposeAll);
}

void BindExpandScrollViews() {
  using Expand = ExpandCircularScrollView;
  // ShowList is not listed again. The base's entry makes a virtual call, so "3|0|5" given to this
  // view still ends in ShowListNewFunc.
  lua::Class<Expand, View>("CircularScrollView.ExpandCircularScrollView")
      .Method("Init", [](Expand& view, ExpandCellCallback callBack,
                         ExpandCellCallback onClick) { view.Init(callBack, onClick); })
      .Method("InitView", &Expand::InitView)
      .Method("InitViewButton", &Expand::InitViewButton)
      .Method("SetButtonStateChangedCallBack", &Expand::SetButtonStateChangedCallBack)
      .Method("ShowListNewFunc", &Expand::ShowListNewFunc)
      .Method("ExpandSetOnItemHideCallBack", &Expand::ExpandSetOnItemHideCallBack)
      .Method("ExpandSetOnShowIndexChangeCallBack", &Expand::ExpandSetOnShowIndexChangeCallBack)
      .Method("SetButtonExpandState", &Expand::SetButtonExpandState)
      .Method("SetClickExpandEnable", &Expand::SetClickExpandEnable)
      .Method("ExpandSlideToLocation", &Expand::ExpandSlideToLocation);
  // This view adds no entries. Its own Init, ShowList(int) and OnClickCell are overrides, which
  // the virtual calls in View's entries reach.
  lua::Class<ExpandTipsCircularScrollView, View>("CircularScrollView.ExpandTipsCircularScrollView");
}

void BindOtherScrollViews() {
  using Wheel = UICircleCircularScrollView;
  // No base is named here, so the wheel shares none of View's entries and has to list even those
  // with the same names, such as ShowList and OnDrag.
  lua::Class<Wheel>("CircularScrollView.UICircleCircularScrollView")
      .Method("Init", &Wheel::Init)
      .Method("ShowList", &Wheel::ShowList)
      .Method("RefreshList", &Wheel::RefreshList)
      .Method("OnBeginDrag", &Wheel::OnBeginDrag)
      .Method("OnDrag", &Wheel::OnDrag)
      .Method("OnEndDrag", &Wheel::OnEndDrag)
      .Method("ScreenPointToLocalPoint", &Wheel::ScreenPointToLocalPoint)
      .Field("CurrentOffAngle", &Wheel::CurrentOffAngle);
  lua::Class<FlipPageCircularScrollView, View>("CircularScrollView.FlipPageCircularScrollView");
  lua::Class<CircleRandiusPosAdaptive>("CircleRandiusPosAdaptive");
  lua::Class<ScrollContent>("ScrollContent");
}

}  // namespace

void RegisterUiScroll() {
  // View goes first, so that its entry exists by the time the later helpers name it as a base.
  BindCircularScrollView();
  BindExpandScrollViews();
  BindOtherScrollViews();
}

}  // namespace qx
