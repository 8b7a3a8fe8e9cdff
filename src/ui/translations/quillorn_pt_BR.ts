<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>frmGraph</name>
    <message>
        <source>Round</source>
        <translation>Rodada</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Segundos</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>Seconds</source>
        <comment>down the axis, a letter a line</comment>
        <translation>Seg.</translation>
    </message>
    <message>
        <source>Seconds per won round</source>
        <translation>Segundos por rodada vencida</translation>
    </message>
    <message>
        <source>Round %1: %2 s</source>
        <translation>Rodada %1: %2 s</translation>
    </message>
    <message>
        <source>No round won yet.</source>
        <translation>Nenhuma rodada vencida ainda.</translation>
    </message>
    <message>
        <source>1 round won, in %1 s.</source>
        <translation>1 rodada vencida, em %1 s.</translation>
    </message>
    <message numerus="yes">
        <source>%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.</source>
        <translation>
            <numerusform>%1 rodada vencida. Primeira %2 s, mais rápida %3 s, mais lenta %4 s, última %5 s.</numerusform>
            <numerusform>%1 rodadas vencidas. Primeira %2 s, mais rápida %3 s, mais lenta %4 s, última %5 s.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Enter desired key for: %1</source>
        <translation>Tecla desejada para: %1</translation>
    </message>
    <message>
        <source>Press R to remap keys or click Begin to start the game.</source>
        <translation>Pressione R para trocar as teclas ou clique em Começar.</translation>
    </message>
    <message>
        <source>Change the keys to your liking</source>
        <translation>Escolha as teclas do seu jeito</translation>
    </message>
    <message>
        <source>Default keys are asdfjkl;</source>
        <translation>Teclas padrão: asdfjkl;</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Começar</translation>
    </message>
    <message>
        <source>Click here for eternal torment</source>
        <translation>Clique aqui para um tormento eterno</translation>
    </message>
    <message>
        <source>Loading Quillorn...</source>
        <translation>Carregando o Quillorn...</translation>
    </message>
</context>
<context>
    <name>game</name>
    <message>
        <source>Difficulty: Vanishing Goal</source>
        <translation>Dificuldade: meta fugaz</translation>
    </message>
    <message>
        <source>Difficulty: No Bit Values</source>
        <translation>Dificuldade: sem valores dos bits</translation>
    </message>
    <message>
        <source>Difficulty: No Red Sum</source>
        <translation>Dificuldade: sem soma vermelha</translation>
    </message>
    <message>
        <source>Difficulty: No UnClicking</source>
        <translation>Dificuldade: sem desmarcar</translation>
    </message>
    <message>
        <source>Difficulty: No Blue Sum</source>
        <translation>Dificuldade: sem soma azul</translation>
    </message>
    <message>
        <source>Score:%1</source>
        <translation>Pontos:%1</translation>
    </message>
    <message>
        <source>Projected Score: &lt; 121</source>
        <translation>Previsão: &lt; 121</translation>
    </message>
    <message>
        <source>Difficulty: Normal</source>
        <translation>Dificuldade: normal</translation>
    </message>
    <message>
        <source>Last: n/a , SPR: n/a</source>
        <translation>Última: – , SPR: –</translation>
    </message>
    <message>
        <source>Due to a timer limitation, you cannot begin a round just before midnight.  Please wait a few seconds.  Thank you.</source>
        <translation>Por uma limitação do temporizador, não é possível começar uma rodada logo antes da meia-noite.  Aguarde alguns segundos.  Obrigado.</translation>
    </message>
    <message>
        <source>Your system clock is malfunctioning.  Exiting Quillorn.</source>
        <translation>O relógio do sistema está com defeito.  O Quillorn será fechado.</translation>
    </message>
    <message>
        <source>Projected Score: %1</source>
        <translation>Previsão: %1</translation>
    </message>
    <message>
        <source>Score:%1, Now playing round:%2</source>
        <translation>Pontos:%1, jogando a rodada:%2</translation>
    </message>
    <message>
        <source>second</source>
        <translation>segundo</translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a number with a fraction</comment>
        <translation>
            <numerusform>segundos</numerusform>
            <numerusform>segundos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>seconds</source>
        <comment>after a whole number</comment>
        <translation>
            <numerusform>segundo</numerusform>
            <numerusform>segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Computer Delay: %1 %2</source>
        <translation>Atraso: %1 %2</translation>
    </message>
    <message>
        <source>Last: %1 , SPR: %2</source>
        <translation>Última: %1 , SPR: %2</translation>
    </message>
    <message>
        <source>round</source>
        <translation>rodada</translation>
    </message>
    <message numerus="yes">
        <source>rounds</source>
        <translation>
            <numerusform>rodada</numerusform>
            <numerusform>rodadas</numerusform>
        </translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4.</source>
        <translation>Você venceu%1 %2 em %3 %4.</translation>
    </message>
    <message>
        <source>You won%1 %2 in %3 %4. %5 %6 per round.</source>
        <translation>Você venceu%1 %2 em %3 %4. %5 %6 por rodada.</translation>
    </message>
    <message>
        <source>Sorry, you&apos;ll need at least a 90 to get on the scoreboard.  Maybe more by now.  Check the website below.</source>
        <translation>Desculpe, você precisa de pelo menos 90 para entrar no placar.  Talvez mais, a esta altura.  Veja o site abaixo.</translation>
    </message>
</context>
</TS>
