// ModelShorthands: the one-word helpers over the account that many windows read (server clock, tutorial).
#pragma once

class NoviceScriptManager;

/** The server clock in whole seconds: the device clock plus the server's offset. */
int now();
/** The player's tutorial stage; 0 without an account. */
int tutorialStage();
/** The player's tutorial script, or null without an account. */
NoviceScriptManager* tutorial();
/** Runs a tutorial step; nothing without an account or its script. */
void runTutorialStep(int step);
