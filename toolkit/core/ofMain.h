#pragma once
// The toolkit's whole API for applications, in one include.
#include "ofAppRunner.h"
#include "ofFileUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofSoundPlayer.h"
#include "ofTrueTypeFont.h"
#include "ofUtils.h"
#include "ofVectorMath.h"
#include "ofWindow.h"
