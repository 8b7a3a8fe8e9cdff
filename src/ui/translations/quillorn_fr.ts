<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Manche</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Secondes</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line: the whole word, or the unit where the word takes more than six lines</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Secondes par manche gagnée</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Manche %1&#xa0;: %2 s</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Aucune manche gagnée pour l’instant.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>1 manche gagnée, en %1 s.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>%1 manche gagnée. Première %2 s, plus rapide %3 s, plus lente %4 s, dernière %5 s.</numerusform>
            <numerusform>%1 manches gagnées. Première %2 s, plus rapide %3 s, plus lente %4 s, dernière %5 s.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Values for each bit</source>
        <translation>La valeur de chaque bit</translation>
    </message>
    <message>
        <source>Bit values: 128, 64, 32, 16, 8, 4, 2, 1</source>
        <translation>Valeurs des bits&#xa0;: 128, 64, 32, 16, 8, 4, 2, 1</translation>
    </message>
    <message>
        <source>Computer&apos;s ball, at bit %1</source>
        <translation>Balle de l’ordinateur, sur le bit %1</translation>
    </message>
    <message>
        <source>The sum of the computer&apos;s clicks</source>
        <translation>La somme des clics de l’ordinateur</translation>
    </message>
    <message>
        <source>The Goal</source>
        <translation>Le but</translation>
    </message>
    <message>
        <source>The sum of your clicks</source>
        <translation>La somme de vos clics</translation>
    </message>
    <message>
        <source>Current difficulty</source>
        <translation>Difficulté actuelle</translation>
    </message>
    <message>
        <source>Computer speed per bit</source>
        <translation>Vitesse de l’ordinateur par bit</translation>
    </message>
    <message>
        <source>How far you are expected to get with your current SPR</source>
        <translation>Jusqu’où vous devriez aller avec votre SPM actuelle</translation>
    </message>
    <message>
        <source>Your seconds per round</source>
        <translation>Vos secondes par manche</translation>
    </message>
    <message>
        <source>(Highlight ENTIRE Validation Code, then press Control-C to copy.)</source>
        <translation>(Sélectionnez TOUT le code, puis copiez-le avec Ctrl+C.)</translation>
    </message>
    <message>
        <source>Validation Code:</source>
        <translation>Code de validation&#xa0;:</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Voir</translation>
    </message>
    <message>
        <source>to see</source>
        <translation>pour</translation>
    </message>
    <message>
        <source>if you qualify to be listed in the top 50, then copy your Validation</source>
        <translation>savoir si vous entrez dans le top 50, puis copiez votre code</translation>
    </message>
    <message>
        <source>Code above and send it to:</source>
        <translation>ci-dessus et envoyez-le à&#xa0;:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Speed Graph</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>Play Again</source>
        <translation>Rejouer</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Beep</source>
        <translation>Bip</translation>
    </message>
    <message>
        <source>Validation code</source>
        <translation>Code de validation</translation>
    </message>
    <message>
        <source>Scoreboard address</source>
        <translation>Adresse du tableau des scores</translation>
    </message>
    <message>
        <source>Address to send the validation code to</source>
        <translation>Adresse où envoyer le code de validation</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Touche voulue pour&#xa0;: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Appuyez sur R pour changer les touches ou cliquez sur Jouer.</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Choisissez les touches à votre goût</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>Par défaut&#xa0;: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Cliquez ici pour un supplice éternel</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Chargement de Quillorn...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Difficulté&#xa0;: but fugace</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Difficulté&#xa0;: sans valeurs des bits</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Difficulté&#xa0;: sans somme rouge</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Difficulté&#xa0;: sans retour</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Difficulté&#xa0;: sans somme bleue</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Score&#xa0;:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Score prévu&#xa0;: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Difficulté&#xa0;: normale</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Temps&#xa0;: – , SPM&#xa0;: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>En raison d’une limite de l’horloge, vous ne pouvez pas commencer une manche juste avant minuit.  Veuillez patienter quelques secondes.  Merci.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>L’horloge de votre système est déréglée.  Quillorn va se fermer.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Score prévu&#xa0;: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Score&#xa0;:%1, manche en cours&#xa0;:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>seconde</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>seconde</numerusform>
            <numerusform>secondes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>seconde</numerusform>
            <numerusform>secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Délai de l’ordinateur&#xa0;: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Temps&#xa0;: %1 , SPM&#xa0;: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>manche</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>manche</numerusform>
            <numerusform>manches</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Vous avez gagné%1 %2 en %3 %4.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Vous avez gagné%1 %2 en %3 %4. %5 %6 par manche.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Désolé, il faut au moins 90 pour entrer au tableau des scores.  Peut-être plus aujourd’hui.  Voyez le site ci-dessous.</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won</source>
        <translation>Record&#xa0;: %1 %2</translation>
    </message>
    <message>
        <source>Your best: %1 %2 won, %3 s per round</source>
        <translation>Record&#xa0;: %1 %2, %3&#xa0;s par manche</translation>
    </message>
    <message>
        <source>That is a new personal best.</source>
        <translation>C&apos;est un nouveau record personnel.</translation>
    </message>
    <message>
        <source>Computer&apos;s bit %1</source>
        <translation>Bit de l’ordinateur %1</translation>
    </message>
    <message>
        <source>Your bit %1</source>
        <translation>Votre bit %1</translation>
    </message>
    <message>
        <source>Your bit %1 on</source>
        <translation>Votre bit %1 allumé</translation>
    </message>
    <message>
        <source>Your bit %1 off</source>
        <translation>Votre bit %1 éteint</translation>
    </message>
    <message>
        <source>Goal %1</source>
        <translation>But %1</translation>
    </message>
    <message>
        <source>Round won in %1.</source>
        <translation>Manche gagnée en %1.</translation>
    </message>
</context>
</TS>
