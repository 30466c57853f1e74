#include "ofApp.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW, "tolvane");
    // Value-initialised: members without a start value of their own begin at zero.
    ofRunApp(std::make_shared<ofApp>());
    return 0;
}
