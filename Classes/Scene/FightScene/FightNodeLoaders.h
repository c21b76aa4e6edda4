// The scene-file node loaders of the battle's own node classes.
#pragma once

/**
 * Registers "petNode", "effectNode", "petInfoLayout" and "petSkillButton" in the engine's
 * shared loader library, each making its class with the plain constructor.
 */
void registerFightNodeLoaders();
