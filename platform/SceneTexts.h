// The scene's authored texts in the language in use: each UI text authored to be translated keeps
// its English and shows its translation.
#pragma once

class Scene;
struct UIText;

namespace scene_texts {
// Right after the scene is built from content: every authored text with a letter in it (numbers
// and symbols read the same everywhere) keeps its English and shows its translation.
void TranslateAuthored(Scene& scene);
// After a change of language: the texts that keep an English text show it in the new language,
// except where the code has written its own text since (the code sets those again itself).
void TranslateAgain(Scene& scene);

// One text, as the two above do it.
void TranslateAuthored(UIText& text);
void TranslateAgain(UIText& text);
} // namespace scene_texts
