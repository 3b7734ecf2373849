#pragma once

// The whole toolkit in one include.
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Event.h"
#include "ui/List.h"
#include "ui/Object.h"
#include "ui/Package.h"
#include "ui/Ref.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Transition.h"
#include "ui/Tweens.h"
#include "ui/Types.h"
#include "ui/Widgets.h"
